<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QObject</name>
    <message>
        <source>Init data error!</source>
        <translation>初始化資料錯誤！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Participants(%1)</source>
        <translation>參會人(%1)</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>文字聊天</translation>
    </message>
    <message>
        <source>Text message(%1)</source>
        <translation>文字聊天(%1)</translation>
    </message>
    <message>
        <source>The user is not online.</source>
        <translation>該用戶不在線。</translation>
    </message>
    <message>
        <source>The image cannot be read.</source>
        <translation>無法讀取該圖片。</translation>
    </message>
    <message>
        <source>Not available in this version</source>
        <translation>此版本不可用</translation>
    </message>
    <message>
        <source>The current conference room property changes, video round tour has been stopped.</source>
        <translation>當前會議室屬性已改變，視訊輪巡已停止。</translation>
    </message>
    <message>
        <source>Account(%1)</source>
        <translation>帳號(%1)</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>全體靜音</translation>
    </message>
    <message>
        <source>Lock room</source>
        <translation>鎖定會議室</translation>
    </message>
    <message>
        <source>Private chat</source>
        <translation>私聊</translation>
    </message>
    <message>
        <source>%1 say: (%2)</source>
        <translation>%1 說: (%2)</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)</source>
        <translation>%1 對 %2 說:(%3)</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)[%4]</source>
        <translation>%1 對 %2 說:(%3)[%4]</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>發送給:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>所有人</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>發送</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字體</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>表情</translation>
    </message>
    <message>
        <source>Current conference room prohibit text message.</source>
        <translation>當前會議室禁止文字聊天。</translation>
    </message>
    <message>
        <source>Send text message failure! %1(Error code %2)</source>
        <translation>發送文字訊息失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Press enter key to send message</source>
        <translation>按 Enter 鍵發送訊息</translation>
    </message>
    <message>
        <source>Press ctrl+enter key to send message</source>
        <translation>按 Ctrl+Enter 鍵發送訊息</translation>
    </message>
    <message>
        <source>emoji_Like</source>
        <translation>讚</translation>
    </message>
    <message>
        <source>emoji_OK</source>
        <translation>好的</translation>
    </message>
    <message>
        <source>emoji_Applause</source>
        <translation>鼓掌</translation>
    </message>
    <message>
        <source>emoji_Raise hands</source>
        <translation>舉手</translation>
    </message>
    <message>
        <source>emoji_Flowers</source>
        <translation>鮮花</translation>
    </message>
</context>
</TS>
