<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Init data error!</source>
        <translation>初始化数据错误！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Participants(%1)</source>
        <translation>参会人(%1)</translation>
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
        <translation>该用户不在线。</translation>
    </message>
    <message>
        <source>The image cannot be read.</source>
        <translation>无法读取该图片。</translation>
    </message>
    <message>
        <source>Not available in this version</source>
        <translation>此版本不可用</translation>
    </message>
    <message>
        <source>The current conference room property changes, video round tour has been stopped.</source>
        <translation>当前会议室属性已改变，视频轮巡已停止。</translation>
    </message>
    <message>
        <source>Account(%1)</source>
        <translation>账号(%1)</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>全体静音</translation>
    </message>
    <message>
        <source>Lock room</source>
        <translation>锁定会议室</translation>
    </message>
    <message>
        <source>Private chat</source>
        <translation>私聊</translation>
    </message>
    <message>
        <source>%1 say: (%2)</source>
        <translation>%1 说: (%2)</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)</source>
        <translation>%1 对 %2 说:(%3)</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)[%4]</source>
        <translation>%1 对 %2 说:(%3)[%4]</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>发送给:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>所有人</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>表情</translation>
    </message>
    <message>
        <source>Current conference room prohibit text message.</source>
        <translation>当前会议室禁止文字聊天。</translation>
    </message>
    <message>
        <source>Send text message failure! %1(Error code %2)</source>
        <translation>发送文字消息失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Press enter key to send message</source>
        <translation>按 Enter 键发送消息</translation>
    </message>
    <message>
        <source>Press ctrl+enter key to send message</source>
        <translation>按 Ctrl+Enter 键发送消息</translation>
    </message>
    <message>
        <source>emoji_Like</source>
        <translation>赞</translation>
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
        <translation>举手</translation>
    </message>
    <message>
        <source>emoji_Flowers</source>
        <translation>鲜花</translation>
    </message>
</context>
</TS>
