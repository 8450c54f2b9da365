<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ConfDataCenter</name>
    <message>
        <source>Stereo mixer</source>
        <translation>立體聲混音</translation>
    </message>
</context>
<context>
    <name>ConfScreenShareObjectLayout</name>
    <message>
        <source>Desktop %1</source>
        <translation>桌面%1</translation>
    </message>
</context>
<context>
    <name>ConfScreenShareSelectDialog</name>
    <message>
        <source>Please select what you want to share</source>
        <translation>請選擇您要共享的內容</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Application window</source>
        <translation>應用程式視窗</translation>
    </message>
    <message>
        <source>Share computer sound at the same time</source>
        <translation>同時共享電腦聲音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>共享時禁止共享本程式介面(不支援多顯示器)</translation>
    </message>
    <message>
        <source>Start share</source>
        <translation>開始共享</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Please select the objects to share!</source>
        <translation>請選擇要共享的物件！</translation>
    </message>
    <message>
        <source>Request screen share failure! %1(Error code %2)</source>
        <translation>申請螢幕共享失敗！%1(錯誤碼%2)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Opus codec</source>
        <translation>Opus 編碼</translation>
    </message>
    <message>
        <source>ISAC codec</source>
        <translation>ISAC 編碼</translation>
    </message>
    <message>
        <source>Speex codec</source>
        <translation>Speex 編碼</translation>
    </message>
    <message>
        <source>ILBC codec</source>
        <translation>ILBC 編碼</translation>
    </message>
    <message>
        <source>L16 codec</source>
        <translation>L16 編碼</translation>
    </message>
    <message>
        <source>60 ms</source>
        <translation>60 毫秒</translation>
    </message>
    <message>
        <source>90 ms</source>
        <translation>90 毫秒</translation>
    </message>
    <message>
        <source>120 ms</source>
        <translation>120 毫秒</translation>
    </message>
    <message>
        <source>Default mode</source>
        <translation>預設模式</translation>
    </message>
    <message>
        <source>Adaptive mode</source>
        <translation>自適應模式</translation>
    </message>
    <message>
        <source>Reliable mode</source>
        <translation>可靠模式</translation>
    </message>
    <message>
        <source>%1 * %2 (%3 frame)(%4 format)</source>
        <translation>%1 * %2（%3 幀）（%4 格式）</translation>
    </message>
    <message>
        <source>%1 * %2 (4:3)(%3 frame)(%4 format)</source>
        <translation>%1 * %2（4:3）（%3 幀）（%4 格式）</translation>
    </message>
    <message>
        <source>%1 * %2 (16:9)(%3 frame)(%4 format)</source>
        <translation>%1 * %2（16:9）（%3 幀）（%4 格式）</translation>
    </message>
    <message>
        <source>No text</source>
        <translation>不顯示文字</translation>
    </message>
    <message>
        <source>Show video name</source>
        <translation>顯示視訊名稱</translation>
    </message>
    <message>
        <source>Left top</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>上方置中</translation>
    </message>
    <message>
        <source>Right top</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left center</source>
        <translation>左側置中</translation>
    </message>
    <message>
        <source>Right center</source>
        <translation>右側置中</translation>
    </message>
    <message>
        <source>Left bottom</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>下方置中</translation>
    </message>
    <message>
        <source>Right bottom</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Adaptive proportion fill</source>
        <translation>按比例自適應填充</translation>
    </message>
    <message>
        <source>Adaptive proportion</source>
        <translation>按比例自適應</translation>
    </message>
    <message>
        <source>Adaptive window fill</source>
        <translation>自適應視窗填充</translation>
    </message>
    <message>
        <source>Low bitstream</source>
        <translation>低碼流</translation>
    </message>
    <message>
        <source>Moderate bitstream</source>
        <translation>中碼流</translation>
    </message>
    <message>
        <source>High bitstream</source>
        <translation>高碼流</translation>
    </message>
    <message>
        <source>Maintain frame rate</source>
        <translation>保持幀率</translation>
    </message>
    <message>
        <source>Maintain resolution</source>
        <translation>保持解析度</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Constant bitstream</source>
        <translation>固定碼率</translation>
    </message>
    <message>
        <source>Constant mass</source>
        <translation>固定品質</translation>
    </message>
    <message>
        <source>Select all user</source>
        <translation>選擇全部使用者</translation>
    </message>
    <message>
        <source>Select all speaker</source>
        <translation>選擇全部發言人</translation>
    </message>
    <message>
        <source>Custom selection</source>
        <translation>自訂選擇</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>單聲道</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>立體聲</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未開始</translation>
    </message>
    <message>
        <source>Voting</source>
        <translation>投票中</translation>
    </message>
    <message>
        <source>Vote end</source>
        <translation>投票結束</translation>
    </message>
    <message>
        <source>Apply/Cancel speak:</source>
        <translation>申請/取消發言：</translation>
    </message>
    <message>
        <source>Apply/Cancel keynote:</source>
        <translation>申請/取消主講：</translation>
    </message>
    <message>
        <source>Local mute/Cancel mute:</source>
        <translation>本機靜音/取消靜音：</translation>
    </message>
    <message>
        <source>Share/Cancel video:</source>
        <translation>共享/取消視訊：</translation>
    </message>
    <message>
        <source>Start/Stop screen share:</source>
        <translation>開始/停止螢幕共享：</translation>
    </message>
    <message>
        <source>Start/Stop record:</source>
        <translation>開始/停止錄製：</translation>
    </message>
    <message>
        <source>Start/Stop video tour:</source>
        <translation>開始/停止視訊輪巡：</translation>
    </message>
    <message>
        <source>Switch video screen:</source>
        <translation>切換到視訊畫面：</translation>
    </message>
    <message>
        <source>Switch whiteboard:</source>
        <translation>切換到白板：</translation>
    </message>
    <message>
        <source>Switch media player:</source>
        <translation>切換到媒體播放器：</translation>
    </message>
    <message>
        <source>Switch file share:</source>
        <translation>切換到檔案共享：</translation>
    </message>
    <message>
        <source>Switch video layout:</source>
        <translation>切換視訊佈局：</translation>
    </message>
    <message>
        <source>Switch fullscreen:</source>
        <translation>切換全螢幕：</translation>
    </message>
    <message>
        <source>Switch main video:</source>
        <translation>切換主視訊：</translation>
    </message>
    <message>
        <source>Free speech mode</source>
        <translation>自由發言模式</translation>
    </message>
    <message>
        <source>Unified management mode</source>
        <translation>統一管理模式</translation>
    </message>
    <message>
        <source>%1(%2) - %3</source>
        <translation>%1（%2）- %3</translation>
    </message>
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
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Error param!</source>
        <translation>參數錯誤！</translation>
    </message>
    <message>
        <source>Select speakers</source>
        <translation>選擇揚聲器</translation>
    </message>
    <message>
        <source>Select microphone</source>
        <translation>選擇麥克風</translation>
    </message>
    <message>
        <source>Audio test</source>
        <translation>音訊測試</translation>
    </message>
    <message>
        <source>More audio setting</source>
        <translation>更多音訊設定</translation>
    </message>
    <message>
        <source>Speak volume: %1</source>
        <translation>揚聲器音量：%1</translation>
    </message>
    <message>
        <source>Mic volume: %1</source>
        <translation>麥克風音量：%1</translation>
    </message>
    <message>
        <source>Check upgrade</source>
        <translation>檢查升級</translation>
    </message>
    <message>
        <source>Current version:</source>
        <translation>目前版本：</translation>
    </message>
    <message>
        <source>Latest version:</source>
        <translation>最新版本：</translation>
    </message>
    <message>
        <source>Upgrade now</source>
        <translation>立即升級</translation>
    </message>
    <message>
        <source>The current product must be upgraded to log in.</source>
        <translation>目前產品必須升級後才能登入。</translation>
    </message>
    <message>
        <source>The current product has a new version to update.</source>
        <translation>目前產品有新版本可以更新。</translation>
    </message>
    <message>
        <source>Start the upgrade program failure!</source>
        <translation>啟動升級程式失敗！</translation>
    </message>
    <message>
        <source>Video sharing is not allowed in the current conference room.</source>
        <translation>目前會議室不允許共享視訊。</translation>
    </message>
    <message>
        <source>Share video failure! %1(Error code %2)</source>
        <translation>共享視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Stop share video failure! %1(Error code %2)</source>
        <translation>停止共享視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Switch main video failure! %1(Error code %2)</source>
        <translation>切換主視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of files that can be uploaded to a file share.</source>
        <translation>已超過檔案共享可上傳的最大檔案數。</translation>
    </message>
    <message>
        <source>Exceeded the maximum file size that a file share can upload.</source>
        <translation>已超過檔案共享可上傳的最大檔案大小。</translation>
    </message>
    <message>
        <source>Lock conference failure! %1(Error code %2)</source>
        <translation>鎖定會議失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Unlocked conference failure! %1(Error code %2)</source>
        <translation>解鎖會議失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room is locked.</source>
        <translation>目前會議室已鎖定。</translation>
    </message>
    <message>
        <source>Current conference room unlocked.</source>
        <translation>目前會議室已解鎖。</translation>
    </message>
    <message>
        <source>Set conference management mode failure! %1(Error code %2)</source>
        <translation>設定會議管理模式失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>The current conference room is set as free speech mode by the administrator.</source>
        <translation>管理員已將目前會議室設為自由發言模式。</translation>
    </message>
    <message>
        <source>The current conference room is set as management speech mode by the administrator.</source>
        <translation>管理員已將目前會議室設為管理發言模式。</translation>
    </message>
    <message>
        <source>Prohibit text message failure! %1(Error code %2)</source>
        <translation>禁止文字聊天失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Allow text message failure! %1(Error code %2)</source>
        <translation>允許文字聊天失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room allow text message.</source>
        <translation>目前會議室允許文字聊天。</translation>
    </message>
    <message>
        <source>Prohibit record failure! %1(Error code %2)</source>
        <translation>禁止錄製失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Allow record failure! %1(Error code %2)</source>
        <translation>允許錄製失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit record.</source>
        <translation>目前會議室禁止錄製。</translation>
    </message>
    <message>
        <source>Current conference room allow record.</source>
        <translation>目前會議室允許錄製。</translation>
    </message>
    <message>
        <source>Lock screen failure! %1(Error code %2)</source>
        <translation>鎖定螢幕失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Unlock screen failure! %1(Error code %2)</source>
        <translation>解鎖螢幕失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room lock screen.</source>
        <translation>目前會議室已鎖定螢幕。</translation>
    </message>
    <message>
        <source>Current conference room unlock screen.</source>
        <translation>目前會議室已解鎖螢幕。</translation>
    </message>
    <message>
        <source>Prohibit speech failure! %1(Error code %2)</source>
        <translation>禁止發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Allow speech failure! %1(Error code %2)</source>
        <translation>允許發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit speech.</source>
        <translation>目前會議室禁止發言。</translation>
    </message>
    <message>
        <source>Current conference room allow speech.</source>
        <translation>目前會議室允許發言。</translation>
    </message>
    <message>
        <source>Set conference all mute failure! %1(Error code %2)</source>
        <translation>設定會議全體靜音失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Set conference unmute failure! %1(Error code %2)</source>
        <translation>取消會議靜音失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room mute.</source>
        <translation>目前會議室已全體靜音。</translation>
    </message>
    <message>
        <source>Current conference room unmute.</source>
        <translation>目前會議室已取消靜音。</translation>
    </message>
    <message>
        <source>Prohibit live failure! %1(Error code %2)</source>
        <translation>禁止直播失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Allow live failure! %1(Error code %2)</source>
        <translation>允許直播失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit live.</source>
        <translation>目前會議室禁止直播。</translation>
    </message>
    <message>
        <source>Current conference room allow live.</source>
        <translation>目前會議室允許直播。</translation>
    </message>
    <message>
        <source>Force meeting synchronization failure! %1(Error code %2)</source>
        <translation>強制會議同步失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel force meeting synchronization failure! %1(Error code %2)</source>
        <translation>取消強制會議同步失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Current conference room force meeting synchronization.</source>
        <translation>目前會議室已強制會議同步。</translation>
    </message>
    <message>
        <source>Current conference room canel force meeting synchronization.</source>
        <translation>目前會議室已取消強制會議同步。</translation>
    </message>
    <message>
        <source>Cancel speak failure! %1(Error code %2)</source>
        <translation>取消發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Apply speak failure! %1(Error code %2)</source>
        <translation>申請發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel keynote speaker operate failure! %1(Error code %2)</source>
        <translation>取消主講人操作失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Apply keynote speaker operate failure! %1(Error code %2)</source>
        <translation>申請主講人操作失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The current conference room is being synchronized, unable to video round tour.</source>
        <translation>目前會議室正在同步，無法進行視訊輪巡。</translation>
    </message>
    <message>
        <source>%1 screen</source>
        <translation>%1 畫面</translation>
    </message>
    <message>
        <source>Enter conference room failure! %1(Error code %2)</source>
        <translation>進入會議室失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Disconnect from the server! %1(Error code %2)</source>
        <translation>與伺服器斷開連線！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Standard_layout</source>
        <translation>標準佈局</translation>
    </message>
    <message>
        <source>Standard layout</source>
        <translation>標準佈局</translation>
    </message>
    <message>
        <source>Training_layout</source>
        <translation>培訓佈局</translation>
    </message>
    <message>
        <source>Training layout</source>
        <translation>培訓佈局</translation>
    </message>
    <message>
        <source>Self_adaption</source>
        <translation>自適應</translation>
    </message>
    <message>
        <source>Self adaption screen</source>
        <translation>自適應畫面</translation>
    </message>
    <message>
        <source>One_screen</source>
        <translation>1 畫面</translation>
    </message>
    <message>
        <source>One screen</source>
        <translation>一畫面</translation>
    </message>
    <message>
        <source>Two_screen</source>
        <translation>2 畫面</translation>
    </message>
    <message>
        <source>Two screen</source>
        <translation>二畫面</translation>
    </message>
    <message>
        <source>Four_screen</source>
        <translation>4 畫面</translation>
    </message>
    <message>
        <source>Four screen</source>
        <translation>四畫面</translation>
    </message>
    <message>
        <source>Nine_screen</source>
        <translation>9 畫面</translation>
    </message>
    <message>
        <source>Nine screen</source>
        <translation>九畫面</translation>
    </message>
    <message>
        <source>Sixteen_screen</source>
        <translation>16 畫面</translation>
    </message>
    <message>
        <source>Sixteen screen</source>
        <translation>十六畫面</translation>
    </message>
    <message>
        <source>TwentyFive_screen</source>
        <translation>25 畫面</translation>
    </message>
    <message>
        <source>TwentyFive screen</source>
        <translation>二十五畫面</translation>
    </message>
    <message>
        <source>Positive_triangle</source>
        <translation>正三角</translation>
    </message>
    <message>
        <source>Positive triangle</source>
        <translation>正三角畫面</translation>
    </message>
    <message>
        <source>Inverted_triangle</source>
        <translation>倒三角</translation>
    </message>
    <message>
        <source>Inverted triangle</source>
        <translation>倒三角畫面</translation>
    </message>
    <message>
        <source>L_screen</source>
        <translation>L 形</translation>
    </message>
    <message>
        <source>L screen</source>
        <translation>L 形畫面</translation>
    </message>
    <message>
        <source>Reverse_L_screen</source>
        <translation>反 L 形</translation>
    </message>
    <message>
        <source>Reverse L screen</source>
        <translation>反 L 形畫面</translation>
    </message>
    <message>
        <source>Ring_screen</source>
        <translation>環形</translation>
    </message>
    <message>
        <source>Ring screen</source>
        <translation>環形畫面</translation>
    </message>
    <message>
        <source>PiP_screen</source>
        <translation>畫中畫</translation>
    </message>
    <message>
        <source>PiP screen</source>
        <translation>畫中畫</translation>
    </message>
    <message>
        <source>Main_screen_(left)</source>
        <translation>主畫面（左）</translation>
    </message>
    <message>
        <source>Main screen (left)</source>
        <translation>主畫面（左）</translation>
    </message>
    <message>
        <source>Main_screen_(right)</source>
        <translation>主畫面（右）</translation>
    </message>
    <message>
        <source>Main screen (right)</source>
        <translation>主畫面（右）</translation>
    </message>
    <message>
        <source>One_to_n_screen</source>
        <translation>1 + N</translation>
    </message>
    <message>
        <source>One to n screen</source>
        <translation>一大多小畫面</translation>
    </message>
    <message>
        <source>Two_to_n_screen</source>
        <translation>2 + N</translation>
    </message>
    <message>
        <source>Two to n screen</source>
        <translation>兩大多小畫面</translation>
    </message>
    <message>
        <source>Free_screen</source>
        <translation>自由畫面</translation>
    </message>
    <message>
        <source>Free screen</source>
        <translation>自由畫面</translation>
    </message>
    <message>
        <source>Swith layout</source>
        <translation>切換佈局</translation>
    </message>
    <message>
        <source>Start this screen</source>
        <translation>啟用此螢幕</translation>
    </message>
    <message>
        <source>The system will automatically exit in 10 seconds.</source>
        <translation>系統將在 10 秒後自動退出。</translation>
    </message>
    <message>
        <source>%v second</source>
        <translation>%v 秒</translation>
    </message>
    <message>
        <source>Immediately leave</source>
        <translation>立即離開</translation>
    </message>
    <message>
        <source>Conference login</source>
        <translation>會議登入</translation>
    </message>
    <message>
        <source>Account nickname:</source>
        <translation>帳號暱稱：</translation>
    </message>
    <message>
        <source>Conference password:</source>
        <translation>會議密碼：</translation>
    </message>
    <message>
        <source>Enter_conf</source>
        <translation>進入會議</translation>
    </message>
    <message>
        <source>Checking for upgrade, please wait.</source>
        <translation>正在檢查升級，請稍候。</translation>
    </message>
    <message>
        <source>Please input conference room password.</source>
        <translation>請輸入會議室密碼。</translation>
    </message>
    <message>
        <source>Account nickname cannot be empty!</source>
        <translation>帳號暱稱不能為空！</translation>
    </message>
    <message>
        <source>Entering the conference room, please wait.</source>
        <translation>正在進入會議室，請稍候。</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>會議監控</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>切換伺服器</translation>
    </message>
    <message>
        <source>Modify nickname</source>
        <translation>修改暱稱</translation>
    </message>
    <message>
        <source>Apply temp administrator</source>
        <translation>申請臨時管理員</translation>
    </message>
    <message>
        <source>Refuse synchronization</source>
        <translation>拒絕同步</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>退出會議</translation>
    </message>
    <message>
        <source>Please enter the new nickname:</source>
        <translation>請輸入新暱稱：</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Modify nickname failure! %1(Error code %2)</source>
        <translation>修改暱稱失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Please enter the temporary administrator application code:</source>
        <translation>請輸入臨時管理員申請碼：</translation>
    </message>
    <message>
        <source>Apply temp administrator failure! %1(Error code %2)</source>
        <translation>申請臨時管理員失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>More functions</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>Video rounds</source>
        <translation>視訊輪巡</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>投票</translation>
    </message>
    <message>
        <source>Group discussion</source>
        <translation>分組討論</translation>
    </message>
    <message>
        <source>Conference operations</source>
        <translation>會議操作</translation>
    </message>
    <message>
        <source>Conference management</source>
        <translation>會議管理</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>點名</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>簽到</translation>
    </message>
    <message>
        <source>Clearance</source>
        <translation>清場</translation>
    </message>
    <message>
        <source>End the meeting</source>
        <translation>結束會議</translation>
    </message>
    <message>
        <source>Conference setting</source>
        <translation>會議設定</translation>
    </message>
    <message>
        <source>Conf_authority</source>
        <translation>會議許可權</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Make sure to clearance?</source>
        <translation>確定要清場嗎？</translation>
    </message>
    <message>
        <source>Clearance failure! %1(Error code %2)</source>
        <translation>清場失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>It is forbidden to end the meeting during group discussion.</source>
        <translation>分組討論期間禁止結束會議。</translation>
    </message>
    <message>
        <source>Do you want to close this meeting now? (room will be deleted)</source>
        <translation>現在要結束此會議嗎？（會議室將被刪除）</translation>
    </message>
    <message>
        <source>End conference failure! %1(Error code %2)</source>
        <translation>結束會議失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Start server recording failure! %1(Error code %2)</source>
        <translation>開始伺服器錄製失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Stop server recording failure! %1(Error code %2)</source>
        <translation>停止伺服器錄製失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>It is forbidden to lock the meeting room during group discussion.</source>
        <translation>分組討論期間禁止鎖定會議室。</translation>
    </message>
    <message>
        <source>Stop round tour</source>
        <translation>停止輪巡</translation>
    </message>
    <message>
        <source>Video round tour</source>
        <translation>視訊輪巡</translation>
    </message>
    <message>
        <source>Stop_live</source>
        <translation>停止直播</translation>
    </message>
    <message>
        <source>Conf_live</source>
        <translation>會議直播</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Server record</source>
        <translation>伺服器錄製</translation>
    </message>
    <message>
        <source>Unlock room</source>
        <translation>解鎖會議室</translation>
    </message>
    <message>
        <source>The screen annotation has been saved.</source>
        <translation>螢幕標註已儲存。</translation>
    </message>
    <message>
        <source>The meeting recording has been saved.</source>
        <translation>會議錄製已儲存。</translation>
    </message>
    <message>
        <source>The video screenshot has been saved.</source>
        <translation>視訊截圖已儲存。</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Select video device</source>
        <translation>選擇視訊裝置</translation>
    </message>
    <message>
        <source>More video setting</source>
        <translation>更多視訊設定</translation>
    </message>
    <message>
        <source>Video round tour setting</source>
        <translation>視訊輪巡設定</translation>
    </message>
    <message>
        <source>Round tour screen:</source>
        <translation>輪巡螢幕：</translation>
    </message>
    <message>
        <source>Round tour window count:</source>
        <translation>輪巡視窗數：</translation>
    </message>
    <message>
        <source>Round video display duration:</source>
        <translation>每輪視訊顯示時長：</translation>
    </message>
    <message>
        <source> second</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Round tour account:</source>
        <translation>輪巡帳號：</translation>
    </message>
    <message>
        <source>Round tour speaker</source>
        <translation>輪巡發言人</translation>
    </message>
    <message>
        <source>Round tour non speaker</source>
        <translation>輪巡非發言人</translation>
    </message>
    <message>
        <source>Round tour owner</source>
        <translation>輪巡本人</translation>
    </message>
    <message>
        <source>Main video</source>
        <translation>主視訊</translation>
    </message>
    <message>
        <source>All video</source>
        <translation>全部視訊</translation>
    </message>
    <message>
        <source>Turn off all open videos before round tour</source>
        <translation>輪巡前關閉所有已開啟的視訊</translation>
    </message>
    <message>
        <source>Start round tour</source>
        <translation>開始輪巡</translation>
    </message>
    <message>
        <source>UI error!</source>
        <translation>介面錯誤！</translation>
    </message>
    <message>
        <source>Video round tour window count cannot be empty!</source>
        <translation>視訊輪巡視窗數不能為空！</translation>
    </message>
    <message>
        <source>There&apos;s not enough video for the round tour!</source>
        <translation>沒有足夠的視訊進行輪巡！</translation>
    </message>
    <message>
        <source>Waiting room</source>
        <translation>等候室</translation>
    </message>
    <message>
        <source>The current conference room has been locked and the administrator has been informed. Please wait for the administrator to handle.</source>
        <translation>目前會議室已鎖定，已通知管理員，請等待管理員處理。</translation>
    </message>
    <message>
        <source>Waiting time:</source>
        <translation>等候時間：</translation>
    </message>
    <message>
        <source>Audio and video test</source>
        <translation>音視訊測試</translation>
    </message>
    <message>
        <source>Sytem message</source>
        <translation>系統訊息</translation>
    </message>
    <message>
        <source>Exit waiting room</source>
        <translation>退出等候室</translation>
    </message>
    <message>
        <source>Whether to exit the waiting room?</source>
        <translation>是否退出等候室？</translation>
    </message>
    <message>
        <source>The administrator has removed you from the waiting room.</source>
        <translation>管理員已將您移出等候室。</translation>
    </message>
    <message>
        <source>System message:(%1)</source>
        <translation>系統訊息：（%1）</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>My device</source>
        <translation>我的裝置</translation>
    </message>
    <message>
        <source>Cancel_speak</source>
        <translation>取消發言</translation>
    </message>
    <message>
        <source>Cancel speak</source>
        <translation>取消發言</translation>
    </message>
    <message>
        <source>Apply_speak</source>
        <translation>申請發言</translation>
    </message>
    <message>
        <source>Apply speak</source>
        <translation>申請發言</translation>
    </message>
    <message>
        <source>Cancel_keynote</source>
        <translation>取消主講</translation>
    </message>
    <message>
        <source>Cancel keynote speaker</source>
        <translation>取消主講人</translation>
    </message>
    <message>
        <source>Apply_keynote</source>
        <translation>申請主講</translation>
    </message>
    <message>
        <source>Apply keynote speaker</source>
        <translation>申請主講人</translation>
    </message>
    <message>
        <source>Cancel_share</source>
        <translation>取消共享</translation>
    </message>
    <message>
        <source>Cancel share video</source>
        <translation>取消共享視訊</translation>
    </message>
    <message>
        <source>Share_video</source>
        <translation>共享視訊</translation>
    </message>
    <message>
        <source>Share video</source>
        <translation>共享視訊</translation>
    </message>
    <message>
        <source>Stop_record</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Stop conference record</source>
        <translation>停止會議錄製</translation>
    </message>
    <message>
        <source>Conf_record</source>
        <translation>會議錄製</translation>
    </message>
    <message>
        <source>Start conference record</source>
        <translation>開始會議錄製</translation>
    </message>
    <message>
        <source>You are set to speak by the administrator.</source>
        <translation>管理員已允許您發言。</translation>
    </message>
    <message>
        <source>Administrator rejected your application for speaking.</source>
        <translation>管理員拒絕了您的發言申請。</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to speak.</source>
        <translation>管理員取消了您的發言權。</translation>
    </message>
    <message>
        <source>Apply keynote speaker failure! %1(Error code %2)</source>
        <translation>申請主講人失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel keynote speaker failure! %1(Error code %2)</source>
        <translation>取消主講人失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>You are set to keynote speaker by the administrator.</source>
        <translation>管理員已將您設為主講人。</translation>
    </message>
    <message>
        <source>Administrator rejected your application for keynote speaker.</source>
        <translation>管理員拒絕了您的主講人申請。</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to keynote speaker.</source>
        <translation>管理員取消了您的主講人許可權。</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>主選單</translation>
    </message>
    <message>
        <source>Video screen</source>
        <translation>視訊畫面</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>媒體播放器</translation>
    </message>
    <message>
        <source>File share</source>
        <translation>檔案共享</translation>
    </message>
    <message>
        <source>Screen share</source>
        <translation>螢幕共享</translation>
    </message>
    <message>
        <source>Conference record</source>
        <translation>會議錄製</translation>
    </message>
    <message>
        <source>Exit group</source>
        <translation>退出分組</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exit discussion group</source>
        <translation>退出討論組</translation>
    </message>
    <message>
        <source>You have been authorized to operate data.</source>
        <translation>您已獲得資料操作許可權。</translation>
    </message>
    <message>
        <source>You have been cancelled data operation permission.</source>
        <translation>您的資料操作許可權已被取消。</translation>
    </message>
    <message>
        <source>Administrator shared your video.</source>
        <translation>管理員共享了您的視訊。</translation>
    </message>
    <message>
        <source>Administrator forbids your video.</source>
        <translation>管理員禁止了您的視訊。</translation>
    </message>
    <message>
        <source>Authorization screen share failure! %1(Error code %2)</source>
        <translation>授權螢幕共享失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization screen share failure! %1(Error code %2)</source>
        <translation>取消授權螢幕共享失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>The administrator canceled your screen sharing.</source>
        <translation>管理員取消了您的螢幕共享。</translation>
    </message>
    <message>
        <source>The hot key %1 for %2 could not be registered.</source>
        <translation>無法註冊“%2”的熱鍵 %1。</translation>
    </message>
    <message>
        <source>You have entered the main venue.</source>
        <translation>您已進入主會場。</translation>
    </message>
    <message>
        <source>You have entered the group discussion.</source>
        <translation>您已進入分組討論。</translation>
    </message>
    <message>
        <source>Are you sure you want to exit the conference room?</source>
        <translation>確定要退出會議室嗎？</translation>
    </message>
    <message>
        <source>You can choose to return to the main venue or exit the meeting room.</source>
        <translation>您可以選擇返回主會場或退出會議室。</translation>
    </message>
    <message>
        <source>Return venue</source>
        <translation>返回主會場</translation>
    </message>
    <message>
        <source>The discussion group is not over yet. Do you want to exit the conference room?</source>
        <translation>分組討論尚未結束，是否退出會議室？</translation>
    </message>
    <message>
        <source>The current meeting will end in %1 minutes %2 seconds!</source>
        <translation>目前會議將在 %1 分 %2 秒後結束！</translation>
    </message>
    <message>
        <source>The current meeting has ended.</source>
        <translation>目前會議已結束。</translation>
    </message>
    <message>
        <source>Are you sure you want to kick (%1) out of the conference?</source>
        <translation>確定要將（%1）請出會議嗎？</translation>
    </message>
    <message>
        <source>Kickout account failure! %1(Error code %2)</source>
        <translation>請出帳號失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>%1 is not available in this version.</source>
        <translation>此版本不提供%1。</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>螢幕共享</translation>
    </message>
    <message>
        <source>Start server recording.</source>
        <translation>開始伺服器錄製。</translation>
    </message>
    <message>
        <source>Stop server recording.</source>
        <translation>停止伺服器錄製。</translation>
    </message>
    <message>
        <source>Enter the meeting failed! %1(Error code %2)</source>
        <translation>進入會議失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>The meeting has been locked, waiting for administrator approval.</source>
        <translation>會議已鎖定，正在等待管理員批准。</translation>
    </message>
    <message>
        <source>The current meeting has been deleted.</source>
        <translation>目前會議已被刪除。</translation>
    </message>
    <message>
        <source>Authorization speak failure! %1(Error code %2)</source>
        <translation>授權發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization speak failure! %1(Error code %2)</source>
        <translation>取消授權發言失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Authorization data operate failure! %1(Error code %2)</source>
        <translation>授權資料操作失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization data operate failure! %1(Error code %2)</source>
        <translation>取消授權資料操作失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Apply temp administrator succsessful!</source>
        <translation>申請臨時管理員成功！</translation>
    </message>
    <message>
        <source>%1 has been successfully invited out of the conference room by you!</source>
        <translation>您已成功將 %1 請出會議室！</translation>
    </message>
    <message>
        <source>End conference room failure! %1(Error code %2)</source>
        <translation>結束會議室失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Clearance successfully!</source>
        <translation>清場成功！</translation>
    </message>
    <message>
        <source>You have been invited out of the meeting by the administrator.</source>
        <translation>管理員已將您請出會議。</translation>
    </message>
    <message>
        <source>About to quit the meeting! %1(Error code %2)</source>
        <translation>即將退出會議！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Only default participants are allowed to enter the current conference room.</source>
        <translation>目前會議室只允許預設參會人進入。</translation>
    </message>
    <message>
        <source>Sign in failure! %1(Error code %2)</source>
        <translation>簽到失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Sign in successful!</source>
        <translation>簽到成功！</translation>
    </message>
    <message>
        <source>The recording server is valid.</source>
        <translation>錄製伺服器可用。</translation>
    </message>
    <message>
        <source>The recording server is invalid.</source>
        <translation>錄製伺服器不可用。</translation>
    </message>
    <message>
        <source>The administrator mutes your microphone.</source>
        <translation>管理員關閉了您的麥克風。</translation>
    </message>
    <message>
        <source>The administrator turned on your microphone.</source>
        <translation>管理員打開了您的麥克風。</translation>
    </message>
    <message>
        <source>The administrator mutes your speakers.</source>
        <translation>管理員關閉了您的揚聲器。</translation>
    </message>
    <message>
        <source>The administrator turned on your speakers.</source>
        <translation>管理員打開了您的揚聲器。</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Switch layout</source>
        <translation>切換佈局</translation>
    </message>
    <message>
        <source>The current conference room is locked</source>
        <translation>目前會議室已鎖定</translation>
    </message>
    <message>
        <source>Meeting time</source>
        <translation>會議時長</translation>
    </message>
    <message>
        <source>Auto hide</source>
        <translation>自動隱藏</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Hide video panel</source>
        <translation>隱藏視訊面板</translation>
    </message>
    <message>
        <source>Hide right panel</source>
        <translation>隱藏右側面板</translation>
    </message>
    <message>
        <source>Exit fullscreen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Show video panel</source>
        <translation>顯示視訊面板</translation>
    </message>
    <message>
        <source>Show right panel</source>
        <translation>顯示右側面板</translation>
    </message>
    <message>
        <source>Countdown to the end of the meeting: %1</source>
        <translation>距會議結束：%1</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Search participants</source>
        <translation>搜尋參會人</translation>
    </message>
    <message>
        <source>No relevant participants found</source>
        <translation>未找到相關參會人</translation>
    </message>
    <message>
        <source>Speak seats</source>
        <translation>發言席</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消靜音</translation>
    </message>
    <message>
        <source>Speak seats(%1)</source>
        <translation>發言席(%1)</translation>
    </message>
    <message>
        <source>You are disconnected from the conference network connection and are reconnecting...</source>
        <translation>您與會議網路的連線已斷開，正在重新連線……</translation>
    </message>
    <message>
        <source>Failed to open video.</source>
        <translation>開啟視訊失敗。</translation>
    </message>
    <message>
        <source>The video window does not exist.</source>
        <translation>視訊視窗不存在。</translation>
    </message>
    <message>
        <source>The video window already exists.</source>
        <translation>視訊視窗已存在。</translation>
    </message>
    <message>
        <source>The video cannot be displayed in current split mode.</source>
        <translation>目前分屏模式下無法顯示該視訊。</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>視訊</translation>
    </message>
    <message>
        <source>Show sharer video only</source>
        <translation>僅顯示共享者視訊</translation>
    </message>
    <message>
        <source>Video screenshot failure! %1(Error code %2)</source>
        <translation>視訊截圖失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Video screenshot send to whiteboard failure! %1(Error code %2)</source>
        <translation>視訊截圖傳送到白板失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>靜音</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Speaker authority</source>
        <translation>發言權限</translation>
    </message>
    <message>
        <source>Keynote speaker authority</source>
        <translation>主講人權限</translation>
    </message>
    <message>
        <source>Temporary administrator</source>
        <translation>臨時管理員</translation>
    </message>
    <message>
        <source>Kickout</source>
        <translation>請出會議</translation>
    </message>
    <message>
        <source>Remote setting</source>
        <translation>遠端設定</translation>
    </message>
    <message>
        <source>Remote monitor</source>
        <translation>遠端監控</translation>
    </message>
    <message>
        <source>Loudspeaker mute</source>
        <translation>揚聲器靜音</translation>
    </message>
    <message>
        <source>Microphone mute</source>
        <translation>麥克風靜音</translation>
    </message>
    <message>
        <source>Video window</source>
        <translation>視訊視窗</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>彈出</translation>
    </message>
    <message>
        <source>Rotate and mirror</source>
        <translation>旋轉與鏡像</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Video text</source>
        <translation>視訊文字</translation>
    </message>
    <message>
        <source>Video filling mode</source>
        <translation>視訊填滿模式</translation>
    </message>
    <message>
        <source>Disable remote preview</source>
        <translation>禁止遠端預覽</translation>
    </message>
    <message>
        <source>Prohibit</source>
        <translation>禁止</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允許</translation>
    </message>
    <message>
        <source>Switch video device</source>
        <translation>切換視訊裝置</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Screenshot saved to file</source>
        <translation>截圖儲存至檔案</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Screenshot sent to whiteboard</source>
        <translation>截圖傳送至白板</translation>
    </message>
    <message>
        <source>Prohibit remote preview video failure! %1(Error code %2)</source>
        <translation>禁止遠端預覽視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Allow remote preview video failure! %1(Error code %2)</source>
        <translation>允許遠端預覽視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Set video text type failure! %1(Error code %2)</source>
        <translation>設定視訊文字類型失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Set to current device</source>
        <translation>設為目前裝置</translation>
    </message>
    <message>
        <source>Remove device</source>
        <translation>移除裝置</translation>
    </message>
    <message>
        <source>Set current audio output device failure! %1(Error code %2)</source>
        <translation>設定目前音訊輸出裝置失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Set current audio input device failure! %1(Error code %2)</source>
        <translation>設定目前音訊輸入裝置失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Web camera (%1) open failure! %2(Error code %3)</source>
        <translation>網路攝影機(%1)開啟失敗！%2(錯誤碼 %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) open failure! %2(Error code %3)</source>
        <translation>網路串流媒體(%1)開啟失敗！%2(錯誤碼 %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) stoped</source>
        <translation>網路串流媒體(%1)已停止</translation>
    </message>
    <message>
        <source>Local device</source>
        <translation>本機裝置</translation>
    </message>
    <message>
        <source>External device</source>
        <translation>外部裝置</translation>
    </message>
    <message>
        <source>Audio output device</source>
        <translation>音訊輸出裝置</translation>
    </message>
    <message>
        <source>Audio input device</source>
        <translation>音訊輸入裝置</translation>
    </message>
    <message>
        <source>Video device</source>
        <translation>視訊裝置</translation>
    </message>
    <message>
        <source>Web camera</source>
        <translation>網路攝影機</translation>
    </message>
    <message>
        <source>Network streaming media</source>
        <translation>網路串流媒體</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>虛擬攝影機</translation>
    </message>
    <message>
        <source>Device properties</source>
        <translation>裝置屬性</translation>
    </message>
    <message>
        <source>Enable device</source>
        <translation>啟用裝置</translation>
    </message>
    <message>
        <source>Set main video device</source>
        <translation>設為主視訊裝置</translation>
    </message>
    <message>
        <source>Device rename</source>
        <translation>裝置重新命名</translation>
    </message>
    <message>
        <source>Video display name</source>
        <translation>視訊顯示名稱</translation>
    </message>
    <message>
        <source>Disable device</source>
        <translation>停用裝置</translation>
    </message>
    <message>
        <source>Open automatically after enter the room</source>
        <translation>進入會議室後自動開啟</translation>
    </message>
    <message>
        <source>Disable audio</source>
        <translation>停用音訊</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>中斷裝置連線</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>連線裝置</translation>
    </message>
    <message>
        <source>Switch main video device failure! %1(Error code %2)</source>
        <translation>切換主視訊裝置失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Disable remote preview video failure! %1(Error code %2)</source>
        <translation>禁止遠端預覽視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Disable video failure! %1(Error code %2)</source>
        <translation>停用視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Enable video failure! %1(Error code %2)</source>
        <translation>啟用視訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Add web camera</source>
        <translation>新增網路攝影機</translation>
    </message>
    <message>
        <source>Add network streaming</source>
        <translation>新增網路串流媒體</translation>
    </message>
    <message>
        <source>Add virtual file camera</source>
        <translation>新增虛擬檔案攝影機</translation>
    </message>
    <message>
        <source>Stereo mixer</source>
        <translation>立體聲混音</translation>
    </message>
    <message>
        <source>Remove stereo mixer</source>
        <translation>移除立體聲混音</translation>
    </message>
    <message>
        <source>Add stereo mixer</source>
        <translation>新增立體聲混音</translation>
    </message>
    <message>
        <source>You can rename the device.</source>
        <translation>您可以重新命名該裝置。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Input device name</source>
        <translation>輸入裝置名稱</translation>
    </message>
    <message>
        <source>Please input device name:</source>
        <translation>請輸入裝置名稱：</translation>
    </message>
    <message>
        <source>Video device name cannot be empty!</source>
        <translation>視訊裝置名稱不能為空！</translation>
    </message>
    <message>
        <source>Change video device name failure! %1(Error code %2)</source>
        <translation>修改視訊裝置名稱失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Input video display name</source>
        <translation>輸入視訊顯示名稱</translation>
    </message>
    <message>
        <source>Please input video display name:</source>
        <translation>請輸入視訊顯示名稱：</translation>
    </message>
    <message>
        <source>Video display name cannot be empty!</source>
        <translation>視訊顯示名稱不能為空！</translation>
    </message>
    <message>
        <source>Change video display name failure! %1(Error code %2)</source>
        <translation>修改視訊顯示名稱失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Default_name</source>
        <translation>預設名稱</translation>
    </message>
    <message>
        <source>%1 * %2</source>
        <translation>%1 * %2</translation>
    </message>
    <message>
        <source>%1 * %2 (4:3)</source>
        <translation>%1 * %2 (4:3)</translation>
    </message>
    <message>
        <source>%1 * %2 (16:9)</source>
        <translation>%1 * %2 (16:9)</translation>
    </message>
    <message>
        <source>Video device setting</source>
        <translation>視訊裝置設定</translation>
    </message>
    <message>
        <source>Video mirror y</source>
        <translation>視訊Y軸鏡像</translation>
    </message>
    <message>
        <source>Video rotate</source>
        <translation>視訊旋轉</translation>
    </message>
    <message>
        <source>Local video resolution:</source>
        <translation>本機視訊解析度：</translation>
    </message>
    <message>
        <source>Remote video resolution:</source>
        <translation>遠端視訊解析度：</translation>
    </message>
    <message>
        <source>Remote video fps:</source>
        <translation>遠端視訊幀率：</translation>
    </message>
    <message>
        <source>Remote video quality:</source>
        <translation>遠端視訊品質：</translation>
    </message>
    <message>
        <source>Open Audio</source>
        <translation>開啟音訊</translation>
    </message>
    <message>
        <source>%1 Fps</source>
        <translation>%1 幀/秒</translation>
    </message>
    <message>
        <source>Change video format failure! %1(Error code %2)</source>
        <translation>修改視訊格式失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change video remote resolution failure! %1(Error code %2)</source>
        <translation>修改遠端視訊解析度失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change video remote fps failure! %1(Error code %2)</source>
        <translation>修改遠端視訊幀率失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change video remote qp failure! %1(Error code %2)</source>
        <translation>修改遠端視訊品質失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change audio volume failure! %1(Error code %2)</source>
        <translation>修改音量失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change video mirror y failure! %1(Error code %2)</source>
        <translation>修改視訊Y軸鏡像失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change video rotate failure! %1(Error code %2)</source>
        <translation>修改視訊旋轉失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>移動到</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>新增分組</translation>
    </message>
    <message>
        <source>Start group discussion</source>
        <translation>開始分組討論</translation>
    </message>
    <message>
        <source>Stop group discussion</source>
        <translation>結束分組討論</translation>
    </message>
    <message>
        <source>The discussion did not begin</source>
        <translation>討論尚未開始</translation>
    </message>
    <message>
        <source>Discussion in progress</source>
        <translation>討論進行中</translation>
    </message>
    <message>
        <source>Stopping discussion</source>
        <translation>正在結束討論</translation>
    </message>
    <message>
        <source>Get group discussion failure! %1(Error code %2)</source>
        <translation>取得分組討論失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Start group discussion failure! %1(Error code %2)</source>
        <translation>開始分組討論失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Stop group discussion failure! %1(Error code %2)</source>
        <translation>結束分組討論失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>A maximum of %1 discussion groups can be created!</source>
        <translation>最多只能建立 %1 個討論組！</translation>
    </message>
    <message>
        <source>Discussion group %1</source>
        <translation>討論組 %1</translation>
    </message>
    <message>
        <source>Add discussion group</source>
        <translation>新增討論組</translation>
    </message>
    <message>
        <source>Please input discussion group name.</source>
        <translation>請輸入討論組名稱。</translation>
    </message>
    <message>
        <source>At least one discussion group is required.</source>
        <translation>至少需要一個討論組。</translation>
    </message>
    <message>
        <source>Rename discussion group</source>
        <translation>重新命名討論組</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Do you want to delete this discussion group?<byte value="xd"/>
After deletion, users under the group will be restored to the unassigned list.</source>
        <translation>是否刪除該討論組？<byte value="xd"/>
刪除後，該組下的使用者將恢復到未分配清單。</translation>
    </message>
    <message>
        <source>Unassigned group</source>
        <translation>未分配</translation>
    </message>
    <message>
        <source>Main venue</source>
        <translation>主會場</translation>
    </message>
    <message>
        <source>Move account to group failure! %1(Error code %2)</source>
        <translation>移動帳號到討論組失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Do you want to join &quot;%1&quot;?</source>
        <translation>是否加入「%1」？</translation>
    </message>
    <message>
        <source>Join group discussion failure! %1(Error code %2)</source>
        <translation>加入分組討論失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>%1 accounts</source>
        <translation>%1 人</translation>
    </message>
    <message>
        <source>%1 (Not joined)</source>
        <translation>%1（未加入）</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>加入</translation>
    </message>
    <message>
        <source>Assign account</source>
        <translation>分配帳號</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重新命名分組</translation>
    </message>
    <message>
        <source>Remove group</source>
        <translation>刪除分組</translation>
    </message>
    <message>
        <source>Automatically move assigned users to discussion groups</source>
        <translation>自動將已分配的使用者移入討論組</translation>
    </message>
    <message>
        <source>Allow users to select their own discussion groups</source>
        <translation>允許使用者自行選擇討論組</translation>
    </message>
    <message>
        <source>Allow users to return to the main venue at any time</source>
        <translation>允許使用者隨時返回主會場</translation>
    </message>
    <message>
        <source>Automatically end the discussion in</source>
        <translation>自動結束討論，時長</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Returning to the main venue...</source>
        <translation>正在返回主會場……</translation>
    </message>
    <message>
        <source>Entering the group discussion...</source>
        <translation>正在進入分組討論……</translation>
    </message>
    <message>
        <source>Enter group discussion failure! %1(Error code %2)</source>
        <translation>進入分組討論失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Return main venue failure! %1(Error code %2)</source>
        <translation>返回主會場失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>The administrator moved you to main venue.</source>
        <translation>管理員已將您移至主會場。</translation>
    </message>
    <message>
        <source>The administrator moved you to discussion group.</source>
        <translation>管理員已將您移至討論組。</translation>
    </message>
    <message>
        <source>Do you want to join the &quot;%1&quot; discussion group?</source>
        <translation>是否加入「%1」討論組？</translation>
    </message>
    <message>
        <source>Join now</source>
        <translation>立即加入</translation>
    </message>
    <message>
        <source>Join later</source>
        <translation>稍後加入</translation>
    </message>
    <message>
        <source>The conference room is currently in group discussion.</source>
        <translation>會議室正在進行分組討論。</translation>
    </message>
    <message>
        <source>The group discussion has ended and will automatically return to the main venue.</source>
        <translation>分組討論已結束，將自動返回主會場。</translation>
    </message>
    <message>
        <source>Data operation authority</source>
        <translation>資料操作權限</translation>
    </message>
    <message>
        <source>Authorization screen share</source>
        <translation>授權螢幕共享</translation>
    </message>
    <message>
        <source>Microphone mute failure! %1(Error code %2)</source>
        <translation>麥克風靜音失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Microphone open failure! %1(Error code %2)</source>
        <translation>開啟麥克風失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Loudspeaker mute failure! %1(Error code %2)</source>
        <translation>揚聲器靜音失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Loudspeaker open failure! %1(Error code %2)</source>
        <translation>開啟揚聲器失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Waiting room(%1)</source>
        <translation>等候室(%1)</translation>
    </message>
    <message>
        <source>%1 is waiting in the waiting room.</source>
        <translation>%1 正在等候室中等待。</translation>
    </message>
    <message>
        <source>Conference authority</source>
        <translation>會議權限</translation>
    </message>
    <message>
        <source>Management model</source>
        <translation>管理模式</translation>
    </message>
    <message>
        <source>Free speech</source>
        <translation>自由發言</translation>
    </message>
    <message>
        <source>Management speech</source>
        <translation>管理發言</translation>
    </message>
    <message>
        <source>All mute</source>
        <translation>全體靜音</translation>
    </message>
    <message>
        <source>Preview video</source>
        <translation>預覽視訊</translation>
    </message>
    <message>
        <source>Speaker video</source>
        <translation>發言人視訊</translation>
    </message>
    <message>
        <source>Administrator video</source>
        <translation>管理員視訊</translation>
    </message>
    <message>
        <source>Disable all video</source>
        <translation>禁止所有視訊</translation>
    </message>
    <message>
        <source>Conference recording</source>
        <translation>會議錄製</translation>
    </message>
    <message>
        <source>Conference live</source>
        <translation>會議直播</translation>
    </message>
    <message>
        <source>Force meeting synchronization</source>
        <translation>強制會議同步</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>The user is offline.</source>
        <translation>該使用者已離線。</translation>
    </message>
    <message>
        <source>Sort by nickname ascending</source>
        <translation>依暱稱遞增排序</translation>
    </message>
    <message>
        <source>Sort by nickname descending</source>
        <translation>依暱稱遞減排序</translation>
    </message>
    <message>
        <source>Automatically move to last after speaking</source>
        <translation>發言後自動移到最後</translation>
    </message>
    <message>
        <source>Automatically remove after speaking</source>
        <translation>發言後自動移除</translation>
    </message>
    <message>
        <source>Remain position after speaking</source>
        <translation>發言後保持位置</translation>
    </message>
    <message>
        <source>Automatically add apply speak user</source>
        <translation>自動新增申請發言使用者</translation>
    </message>
    <message>
        <source>Automatically remove offline users</source>
        <translation>自動移除離線使用者</translation>
    </message>
    <message>
        <source>Empty the speaking seats</source>
        <translation>清空發言席</translation>
    </message>
    <message>
        <source>Select account</source>
        <translation>選擇帳號</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>帳號名稱</translation>
    </message>
    <message>
        <source>Reject all</source>
        <translation>全部拒絕</translation>
    </message>
    <message>
        <source>Allow all</source>
        <translation>全部允許</translation>
    </message>
    <message>
        <source>Send text message failure! %1(Error code %2)</source>
        <translation>傳送文字訊息失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <source>Audio basic setting</source>
        <translation>音訊基本設定</translation>
    </message>
    <message>
        <source>Auto use new output audio device</source>
        <translation>自動使用新接入的音訊輸出裝置</translation>
    </message>
    <message>
        <source>Auto use new input audio device</source>
        <translation>自動使用新接入的音訊輸入裝置</translation>
    </message>
    <message>
        <source>Voice stimulation:</source>
        <translation>語音激勵：</translation>
    </message>
    <message>
        <source>Audio advanced setting</source>
        <translation>音訊進階設定</translation>
    </message>
    <message>
        <source>Audio codec mode:</source>
        <translation>音訊編碼方式：</translation>
    </message>
    <message>
        <source>Audio echo control</source>
        <translation>音訊回聲控制</translation>
    </message>
    <message>
        <source>Audio noise suppression</source>
        <translation>音訊噪聲抑制</translation>
    </message>
    <message>
        <source>Audio automatic gain control</source>
        <translation>音訊自動增益控制</translation>
    </message>
    <message>
        <source>Audio voice activation detection</source>
        <translation>音訊語音啟動偵測</translation>
    </message>
    <message>
        <source>High pass filter</source>
        <translation>高通濾波</translation>
    </message>
    <message>
        <source>Send comfortable noise</source>
        <translation>傳送舒適噪聲</translation>
    </message>
    <message>
        <source>Audio delay mode:</source>
        <translation>音訊延時模式：</translation>
    </message>
    <message>
        <source>Audio io mode:</source>
        <translation>音訊傳輸模式：</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Display in window %1</source>
        <translation>在視窗 %1 顯示</translation>
    </message>
    <message>
        <source>Change codec mode failure! %1(Error code %2)</source>
        <translation>更改編碼方式失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change delay mode failure! %1(Error code %2)</source>
        <translation>更改延時模式失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Change io mode failure! %1(Error code %2)</source>
        <translation>更改傳輸模式失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Self adaption</source>
        <translation>自適應</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>媒體播放</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>與會者</translation>
    </message>
    <message>
        <source>Last setting</source>
        <translation>上次設定</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Normal window</source>
        <translation>一般視窗</translation>
    </message>
    <message>
        <source>Maximize window</source>
        <translation>最大化視窗</translation>
    </message>
    <message>
        <source>Full screen window</source>
        <translation>全螢幕視窗</translation>
    </message>
    <message>
        <source>Auto preview owner video:</source>
        <translation>自動預覽自己的視訊：</translation>
    </message>
    <message>
        <source>Auto preview speaker video:</source>
        <translation>自動預覽發言人視訊：</translation>
    </message>
    <message>
        <source>Auto close speaker video:</source>
        <translation>自動關閉發言人視訊：</translation>
    </message>
    <message>
        <source>Open hot key</source>
        <translation>啟用快速鍵</translation>
    </message>
    <message>
        <source>This key is already taken by another program or hot key.</source>
        <translation>該按鍵已被其他程式或快速鍵佔用。</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>不使用</translation>
    </message>
    <message>
        <source>Program hotkey</source>
        <translation>程式快速鍵</translation>
    </message>
    <message>
        <source>Global hotkey</source>
        <translation>全域快速鍵</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before live</source>
        <translation>直播前彈出設定對話框</translation>
    </message>
    <message>
        <source>Mix live broadcast</source>
        <translation>合成直播</translation>
    </message>
    <message>
        <source>Screen live broadcast</source>
        <translation>螢幕直播</translation>
    </message>
    <message>
        <source>Live address:</source>
        <translation>直播位址：</translation>
    </message>
    <message>
        <source>Live code:</source>
        <translation>直播碼：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Prohibit live broadcast of its own program interface(Multi display not supported)</source>
        <translation>禁止直播本程式介面(不支援多顯示器)</translation>
    </message>
    <message>
        <source>The current video source is in use and cannot be set.</source>
        <translation>目前視訊來源正在使用，無法設定。</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before recording</source>
        <translation>錄製前彈出設定對話框</translation>
    </message>
    <message>
        <source>Record format:</source>
        <translation>錄製格式：</translation>
    </message>
    <message>
        <source>Mix record</source>
        <translation>合成錄製</translation>
    </message>
    <message>
        <source>Screen record</source>
        <translation>螢幕錄製</translation>
    </message>
    <message>
        <source>Prohibit recording of its own program interface(Multi display not supported)</source>
        <translation>禁止錄製本程式介面(不支援多顯示器)</translation>
    </message>
    <message>
        <source>Record storage setting</source>
        <translation>錄製儲存設定</translation>
    </message>
    <message>
        <source>Auto split record file</source>
        <translation>自動分割錄製檔案</translation>
    </message>
    <message>
        <source>Split by time</source>
        <translation>依時間分割</translation>
    </message>
    <message>
        <source>Single file time:</source>
        <translation>單一檔案時長：</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Split by size</source>
        <translation>依大小分割</translation>
    </message>
    <message>
        <source>Single file size:</source>
        <translation>單一檔案大小：</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Record save path:</source>
        <translation>錄製儲存路徑：</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Basic setting</source>
        <translation>基本設定</translation>
    </message>
    <message>
        <source>Screen capture fps:</source>
        <translation>螢幕擷取幀率：</translation>
    </message>
    <message>
        <source>Encode quality:</source>
        <translation>編碼品質：</translation>
    </message>
    <message>
        <source>Share computer sound while sharing</source>
        <translation>共享時共享電腦聲音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>共享時禁止共享本程式介面(不支援多顯示器)</translation>
    </message>
    <message>
        <source>Automatically watch other people share</source>
        <translation>自動觀看他人的共享</translation>
    </message>
    <message>
        <source>Screen annotation path:</source>
        <translation>螢幕標註路徑：</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄製</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Hot key</source>
        <translation>快速鍵</translation>
    </message>
    <message>
        <source>Hide advanced setting</source>
        <translation>隱藏進階設定</translation>
    </message>
    <message>
        <source>Display advanced setting</source>
        <translation>顯示進階設定</translation>
    </message>
    <message>
        <source>Video text setting</source>
        <translation>視訊文字設定</translation>
    </message>
    <message>
        <source>Text display:</source>
        <translation>文字顯示：</translation>
    </message>
    <message>
        <source>Text position:</source>
        <translation>文字位置：</translation>
    </message>
    <message>
        <source>Other setting</source>
        <translation>其他設定</translation>
    </message>
    <message>
        <source>Display volume bar on video window</source>
        <translation>在視訊視窗上顯示音量條</translation>
    </message>
    <message>
        <source>Video filling mode:</source>
        <translation>視訊填充模式：</translation>
    </message>
    <message>
        <source>Mixed screen video source setting</source>
        <translation>合成畫面視訊源設定</translation>
    </message>
    <message>
        <source>Video resolution:</source>
        <translation>視訊解析度：</translation>
    </message>
    <message>
        <source>Video fps:</source>
        <translation>視訊影格率：</translation>
    </message>
    <message>
        <source>Video quality:</source>
        <translation>視訊品質：</translation>
    </message>
    <message>
        <source>Video layout:</source>
        <translation>視訊版面配置：</translation>
    </message>
    <message>
        <source>Audio sample rate:</source>
        <translation>音訊取樣率：</translation>
    </message>
    <message>
        <source>Audio channel:</source>
        <translation>音訊聲道：</translation>
    </message>
    <message>
        <source>Select users:</source>
        <translation>選擇使用者：</translation>
    </message>
    <message>
        <source>Desktop video source settings</source>
        <translation>桌面視訊源設定</translation>
    </message>
    <message>
        <source>Video zoom:</source>
        <translation>視訊縮放：</translation>
    </message>
    <message>
        <source>Capture computer sound at the same time</source>
        <translation>同時擷取電腦聲音</translation>
    </message>
    <message>
        <source>Video snapshot path:</source>
        <translation>視訊快照路徑：</translation>
    </message>
    <message>
        <source>Video advanced setting</source>
        <translation>視訊進階設定</translation>
    </message>
    <message>
        <source>Anti jitter rendering</source>
        <translation>防抖動渲染</translation>
    </message>
    <message>
        <source>Preview activation detection</source>
        <translation>預覽啟動偵測</translation>
    </message>
    <message>
        <source>Scalable video coding send</source>
        <translation>可分級視訊編碼傳送</translation>
    </message>
    <message>
        <source>Scalable video coding receive:</source>
        <translation>可分級視訊編碼接收：</translation>
    </message>
    <message>
        <source>Coding control mode:</source>
        <translation>編碼控制模式：</translation>
    </message>
    <message>
        <source>Quality scale:</source>
        <translation>品質比例：</translation>
    </message>
    <message>
        <source>Compatible acquisition card(need to restart client)</source>
        <translation>相容擷取卡(需重新啟動用戶端)</translation>
    </message>
    <message>
        <source>Display video information on video window</source>
        <translation>在視訊視窗上顯示視訊資訊</translation>
    </message>
    <message>
        <source>Set video text config failure! %1(Error code %2)</source>
        <translation>設定視訊文字配置失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Init ui setting</source>
        <translation>啟動介面設定</translation>
    </message>
    <message>
        <source>Default main layout:</source>
        <translation>預設主版面：</translation>
    </message>
    <message>
        <source>Default module:</source>
        <translation>預設模組：</translation>
    </message>
    <message>
        <source>Default video screen:</source>
        <translation>預設視訊分屏：</translation>
    </message>
    <message>
        <source>Video container:</source>
        <translation>視訊區域：</translation>
    </message>
    <message>
        <source>Right panel:</source>
        <translation>右側面板：</translation>
    </message>
    <message>
        <source>Right panel default module:</source>
        <translation>右側面板預設模組：</translation>
    </message>
    <message>
        <source>Window state:</source>
        <translation>視窗狀態：</translation>
    </message>
    <message>
        <source>Init operate setting</source>
        <translation>啟動操作設定</translation>
    </message>
    <message>
        <source>Auto apply speak</source>
        <translation>自動申請發言</translation>
    </message>
    <message>
        <source>Auto share video</source>
        <translation>自動共享視訊</translation>
    </message>
    <message>
        <source>The conference room is currently voting.</source>
        <translation>會議室正在投票。</translation>
    </message>
    <message>
        <source>View now</source>
        <translation>立即查看</translation>
    </message>
    <message>
        <source>Vote topic</source>
        <translation>投票主題</translation>
    </message>
    <message>
        <source>Please enter a topic</source>
        <translation>請輸入主題</translation>
    </message>
    <message>
        <source>Topic description</source>
        <translation>主題描述</translation>
    </message>
    <message>
        <source>Please enter a description (optional)</source>
        <translation>請輸入描述（選填）</translation>
    </message>
    <message>
        <source>Vote options</source>
        <translation>投票選項</translation>
    </message>
    <message>
        <source>+ Add option</source>
        <translation>+ 新增選項</translation>
    </message>
    <message>
        <source>Option type</source>
        <translation>選項類型</translation>
    </message>
    <message>
        <source>Single choice</source>
        <translation>單選</translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation>多選</translation>
    </message>
    <message>
        <source>Maximum optional quantity:</source>
        <translation>最多可選數量：</translation>
    </message>
    <message>
        <source>Anonymous vote</source>
        <translation>匿名投票</translation>
    </message>
    <message>
        <source>Voting topic cannot be empty!</source>
        <translation>投票主題不能為空！</translation>
    </message>
    <message>
        <source>There are at least two voting options!</source>
        <translation>至少需要兩個投票選項！</translation>
    </message>
    <message>
        <source>Create vote failure! %1(Error code %2)</source>
        <translation>建立投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Modify vote successfully.</source>
        <translation>修改投票成功。</translation>
    </message>
    <message>
        <source>Modify vote failure! %1(Error code %2)</source>
        <translation>修改投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Do you want to start voting?</source>
        <translation>是否開始投票？</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the vote?</source>
        <translation>確定要刪除該投票嗎？</translation>
    </message>
    <message>
        <source>Start voting failure! %1(Error code %2)</source>
        <translation>開始投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Delete vote failure! %1(Error code %2)</source>
        <translation>刪除投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Back to list</source>
        <translation>返回列表</translation>
    </message>
    <message>
        <source>New vote</source>
        <translation>新增投票</translation>
    </message>
    <message>
        <source>Start vote</source>
        <translation>開始投票</translation>
    </message>
    <message>
        <source>Stop vote</source>
        <translation>結束投票</translation>
    </message>
    <message>
        <source>Publish result</source>
        <translation>公布結果</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>已拒絕</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>建立</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Create vote successfully.</source>
        <translation>建立投票成功。</translation>
    </message>
    <message>
        <source>Stop voting failure! %1(Error code %2)</source>
        <translation>結束投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Publish voting results failure! %1(Error code %2)</source>
        <translation>公布投票結果失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Submit vote failure! %1(Error code %2)</source>
        <translation>提交投票失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Vote submitted successfully.</source>
        <translation>投票提交成功。</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>選項：</translation>
    </message>
    <message>
        <source>Who voted for this option(%1)</source>
        <translation>投此選項的人（%1）</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>選項 %1</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Voters: %1, votes: %2</source>
        <translation>投票人數：%1，票數：%2</translation>
    </message>
    <message>
        <source>Multiple choice, up to %1</source>
        <translation>多選，最多 %1 項</translation>
    </message>
    <message>
        <source>(Anonymous vote)</source>
        <translation>（匿名投票）</translation>
    </message>
    <message>
        <source>%v votes</source>
        <translation>%v票</translation>
    </message>
    <message>
        <source>Do you want to submit a vote?</source>
        <translation>是否提交投票？</translation>
    </message>
    <message>
        <source>You have not selected any options!</source>
        <translation>您還沒有選擇任何選項！</translation>
    </message>
    <message>
        <source>Your selection exceeds the maximum number allowed!</source>
        <translation>您的選擇超過了允許的最大數量！</translation>
    </message>
    <message>
        <source>Do you want to stop voting?</source>
        <translation>是否結束投票？</translation>
    </message>
    <message>
        <source>Do you want to publish voting results?</source>
        <translation>是否公布投票結果？</translation>
    </message>
    <message>
        <source>Voter</source>
        <translation>投票人</translation>
    </message>
    <message>
        <source>Voting time</source>
        <translation>投票時間</translation>
    </message>
    <message>
        <source>Voting result</source>
        <translation>投票結果</translation>
    </message>
    <message>
        <source>Export file</source>
        <translation>匯出檔案</translation>
    </message>
    <message>
        <source>Excel file(*.xlsx)</source>
        <translation>Excel 檔案(*.xlsx)</translation>
    </message>
    <message>
        <source>Export voting result failed!</source>
        <translation>匯出投票結果失敗！</translation>
    </message>
    <message>
        <source>The current meeting is being signed in.</source>
        <translation>當前會議正在簽到。</translation>
    </message>
    <message>
        <source>Sign in failed! %1(Error code %2)</source>
        <translation>簽到失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Sign in result</source>
        <translation>簽到結果</translation>
    </message>
    <message>
        <source>Sign in state</source>
        <translation>簽到狀態</translation>
    </message>
    <message>
        <source>Sign in time</source>
        <translation>簽到時間</translation>
    </message>
    <message>
        <source>Export sign in result failed!</source>
        <translation>匯出簽到結果失敗！</translation>
    </message>
    <message>
        <source>Roll call result</source>
        <translation>點名結果</translation>
    </message>
    <message>
        <source>Roll call state</source>
        <translation>點名狀態</translation>
    </message>
    <message>
        <source>Roll call time</source>
        <translation>點名時間</translation>
    </message>
    <message>
        <source>Export roll call result failed!</source>
        <translation>匯出點名結果失敗！</translation>
    </message>
    <message>
        <source>Html file(*.html);;Text file(*.txt)</source>
        <translation>網頁檔案(*.html);;文字檔案(*.txt)</translation>
    </message>
    <message>
        <source>%1-%2-%3 %4:%5:%6</source>
        <translation>%1-%2-%3 %4:%5:%6</translation>
    </message>
    <message>
        <source>Conference time: %1</source>
        <translation>會議時間：%1</translation>
    </message>
    <message>
        <source>Already sign in</source>
        <translation>已簽到</translation>
    </message>
    <message>
        <source>Number of participants

%1</source>
        <translation>參會人數

%1</translation>
    </message>
    <message>
        <source>Actual number of sign in

%1</source>
        <translation>實際簽到人數

%1</translation>
    </message>
    <message>
        <source>Number of not sign in

%1</source>
        <translation>未簽到人數

%1</translation>
    </message>
    <message>
        <source>Sign in rate

%1%</source>
        <translation>簽到率

%1%</translation>
    </message>
    <message>
        <source>Sign in not started</source>
        <translation>簽到未開始</translation>
    </message>
    <message>
        <source>Sign in has ended</source>
        <translation>簽到已結束</translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation>正在簽到</translation>
    </message>
    <message>
        <source>Stop sign in</source>
        <translation>結束簽到</translation>
    </message>
    <message>
        <source>Start sign in</source>
        <translation>開始簽到</translation>
    </message>
    <message>
        <source>Start sign in failed! %1(Error code %2)</source>
        <translation>開始簽到失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Stop sign in failed! %1(Error code %2)</source>
        <translation>結束簽到失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Get sign in record failed! %1(Error code %2)</source>
        <translation>取得簽到記錄失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Conference subtitles</source>
        <translation>會議字幕</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of documents whiteboard can open.</source>
        <translation>超出白板可開啟的最大文件數。</translation>
    </message>
    <message>
        <source>Exceeded the maximum document size that whiteboard can open.</source>
        <translation>超出白板可開啟的最大文件大小。</translation>
    </message>
    <message>
        <source>Whiteboard false</source>
        <translation>白板失敗</translation>
    </message>
    <message>
        <source>No whiteboard data operation authority</source>
        <translation>沒有白板資料操作權限</translation>
    </message>
    <message>
        <source>Whiteboard network error</source>
        <translation>白板網路錯誤</translation>
    </message>
    <message>
        <source>Whiteboard locked</source>
        <translation>白板已鎖定</translation>
    </message>
    <message>
        <source>Whiteboard conflict</source>
        <translation>白板衝突</translation>
    </message>
    <message>
        <source>Whiteboard file does not exist</source>
        <translation>白板檔案不存在</translation>
    </message>
    <message>
        <source>Invalid whiteboard file</source>
        <translation>無效的白板檔案</translation>
    </message>
    <message>
        <source>Whiteboard file already exists</source>
        <translation>白板檔案已存在</translation>
    </message>
    <message>
        <source>Error in whiteboard analysis</source>
        <translation>白板解析出錯</translation>
    </message>
    <message>
        <source>Whiteboard analysis not initialized</source>
        <translation>白板解析未初始化</translation>
    </message>
    <message>
        <source>Whiteboard analysis timeout</source>
        <translation>白板解析逾時</translation>
    </message>
    <message>
        <source>Whiteboard analysis failed</source>
        <translation>白板解析失敗</translation>
    </message>
    <message>
        <source>Office not detected</source>
        <translation>未偵測到 Office</translation>
    </message>
    <message>
        <source>Office version too low</source>
        <translation>Office 版本過低</translation>
    </message>
    <message>
        <source>The document requires a password</source>
        <translation>該文件需要密碼</translation>
    </message>
    <message>
        <source>Wrong document password</source>
        <translation>文件密碼錯誤</translation>
    </message>
    <message>
        <source>Error loading virtual printer</source>
        <translation>載入虛擬印表機出錯</translation>
    </message>
    <message>
        <source>The document is still being saved as pictures</source>
        <translation>文件仍在儲存為圖片</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>新建文件</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>開啟文件</translation>
    </message>
    <message>
        <source>Whiteboard file(*.ewb);;Jpg file(*.jpg);;Png file(*.png)</source>
        <translation>白板檔案(*.ewb);;Jpg 檔案(*.jpg);;Png 檔案(*.png)</translation>
    </message>
    <message>
        <source>Save document failed failure! %1(Error code %2)</source>
        <translation>儲存文件失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Docment name cannot contain any of the following characters: \ /:*?&lt;&gt;|!</source>
        <translation>文件名稱不能包含下列任何字元：\ /:*?&lt;&gt;|！</translation>
    </message>
    <message>
        <source>Rename document</source>
        <translation>重新命名文件</translation>
    </message>
    <message>
        <source>Document name cannot be empty!</source>
        <translation>文件名稱不能為空！</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>適合視窗</translation>
    </message>
    <message>
        <source>Fit to width</source>
        <translation>適合寬度</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Zoom out(Ctrl + Minus key)</source>
        <translation>縮小(Ctrl + 減號鍵)</translation>
    </message>
    <message>
        <source>Zoom in(Ctrl + Plus key)</source>
        <translation>放大(Ctrl + 加號鍵)</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>縮圖</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>Play the slide show</source>
        <translation>播放投影片</translation>
    </message>
    <message>
        <source>Next step of the slide show</source>
        <translation>投影片的下一步</translation>
    </message>
    <message>
        <source>Stop the slide show</source>
        <translation>停止播放投影片</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>標註</translation>
    </message>
    <message>
        <source>View</source>
        <translation>檢視</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf)</source>
        <translation>Adobe PDF 檔案(*.pdf)</translation>
    </message>
    <message>
        <source>All supported files</source>
        <translation>所有支援的檔案</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf);;Image file(*.bmp;*.jpg;*.jpeg;*.png);;Text file(*.txt);;Microsoft Word file(*.doc;*.dot;*.docx);;Microsoft Excel file(*.xls;*.xlsx);;Microsoft PowerPoint file(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG file(*.dwg);;Medical image file(*.dcm);;Whiteboard file(*.ewb);;All file(*)</source>
        <translation>Adobe PDF 檔案(*.pdf);;圖片檔案(*.bmp;*.jpg;*.jpeg;*.png);;文字檔案(*.txt);;Microsoft Word 檔案(*.doc;*.dot;*.docx);;Microsoft Excel 檔案(*.xls;*.xlsx);;Microsoft PowerPoint 檔案(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG 檔案(*.dwg);;醫學影像檔案(*.dcm);;白板檔案(*.ewb);;所有檔案(*)</translation>
    </message>
    <message>
        <source>Create new document failed failure! %1(Error code %2)</source>
        <translation>新建文件失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Open document failed failure! %1(Error code %2)</source>
        <translation>開啟文件失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Electronic whiteboard</source>
        <translation>電子白板</translation>
    </message>
    <message>
        <source>There are currently documents under analysis!</source>
        <translation>目前有文件正在解析！</translation>
    </message>
    <message>
        <source>Document name:</source>
        <translation>文件名稱：</translation>
    </message>
    <message>
        <source>Document size:</source>
        <translation>文件尺寸：</translation>
    </message>
    <message>
        <source>Document page number:</source>
        <translation>文件頁數：</translation>
    </message>
    <message>
        <source>Don&apos;t prompt again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Document pages must be greater than 0!</source>
        <translation>文件頁數必須大於 0！</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Document task</source>
        <translation>文件任務</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Do you want to remove the documents?</source>
        <translation>確定要關閉該文件嗎？</translation>
    </message>
    <message>
        <source>%1 task</source>
        <translation>%1 個任務</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>儲存中</translation>
    </message>
    <message>
        <source>Analyzing</source>
        <translation>解析中</translation>
    </message>
    <message>
        <source>Analysis document failure! %1(Error code %2)</source>
        <translation>解析文件失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Whiteboard task list</source>
        <translation>白板任務清單</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <source>Need password</source>
        <translation>需要密碼</translation>
    </message>
    <message>
        <source>This document is password protected. Please enter a password.</source>
        <translation>該文件受密碼保護，請輸入密碼。</translation>
    </message>
    <message>
        <source>Network streaming device</source>
        <translation>網路串流裝置</translation>
    </message>
    <message>
        <source>Stream name:</source>
        <translation>串流名稱：</translation>
    </message>
    <message>
        <source>Authentication account:</source>
        <translation>認證帳號：</translation>
    </message>
    <message>
        <source>Authentication password:</source>
        <translation>認證密碼：</translation>
    </message>
    <message>
        <source>Stream address:</source>
        <translation>串流位址：</translation>
    </message>
    <message>
        <source>Automatically connect</source>
        <translation>自動連線</translation>
    </message>
    <message>
        <source>Low delay</source>
        <translation>低延遲</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Add device</source>
        <translation>新增裝置</translation>
    </message>
    <message>
        <source>Network streaming name cannot be empty!</source>
        <translation>網路串流名稱不能為空！</translation>
    </message>
    <message>
        <source>Network streaming address cannot be empty!</source>
        <translation>網路串流位址不能為空！</translation>
    </message>
    <message>
        <source>Connect network streaming device failure!</source>
        <translation>連線網路串流裝置失敗！</translation>
    </message>
    <message>
        <source>Connect network streaming device failure! %1(Error code %2)</source>
        <translation>連線網路串流裝置失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Failed to preview picture.</source>
        <translation>預覽圖片失敗。</translation>
    </message>
    <message>
        <source>file</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Virtual file camera</source>
        <translation>虛擬檔案攝影機</translation>
    </message>
    <message>
        <source>Camera name:</source>
        <translation>攝影機名稱：</translation>
    </message>
    <message>
        <source>Read virtual camera device file failure!</source>
        <translation>讀取虛擬攝影機裝置檔案失敗！</translation>
    </message>
    <message>
        <source>Virtual camera name cannot be empty!</source>
        <translation>虛擬攝影機名稱不能為空！</translation>
    </message>
    <message>
        <source>Please select virtual camera file!</source>
        <translation>請選擇虛擬攝影機檔案！</translation>
    </message>
    <message>
        <source>The picture file does not exist, please delete the device and add it again!</source>
        <translation>圖片檔案不存在，請刪除該裝置後重新新增！</translation>
    </message>
    <message>
        <source>Add virtual file camera device failure!</source>
        <translation>新增虛擬檔案攝影機裝置失敗！</translation>
    </message>
    <message>
        <source>Web camera name:</source>
        <translation>網路攝影機名稱：</translation>
    </message>
    <message>
        <source>Web camera address:</source>
        <translation>網路攝影機位址：</translation>
    </message>
    <message>
        <source>Web camera port:</source>
        <translation>網路攝影機連接埠：</translation>
    </message>
    <message>
        <source>Web camera name cannot be empty!</source>
        <translation>網路攝影機名稱不能為空！</translation>
    </message>
    <message>
        <source>Web camera address cannot be empty!</source>
        <translation>網路攝影機位址不能為空！</translation>
    </message>
    <message>
        <source>Web camera port cannot be empty!</source>
        <translation>網路攝影機連接埠不能為空！</translation>
    </message>
    <message>
        <source>Get web camera info failure! %1(Error code %2)</source>
        <translation>取得網路攝影機資訊失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>正在搜尋...</translation>
    </message>
    <message>
        <source>No web camera was found.</source>
        <translation>找不到網路攝影機。</translation>
    </message>
    <message>
        <source>(PTZ)</source>
        <translation>（雲台）</translation>
    </message>
    <message>
        <source>Web camera search failed! %1(Error code %2)</source>
        <translation>搜尋網路攝影機失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Connect web camera device failure!</source>
        <translation>連線網路攝影機裝置失敗！</translation>
    </message>
    <message>
        <source>Connect web camera device failure! %1(Error code %2)</source>
        <translation>連線網路攝影機裝置失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>PTZ setting</source>
        <translation>雲台設定</translation>
    </message>
    <message>
        <source>No detectable COM interface!</source>
        <translation>未偵測到 COM 介面！</translation>
    </message>
    <message>
        <source>PTZ protocol type:</source>
        <translation>雲台協定類型：</translation>
    </message>
    <message>
        <source>PTZ com port:</source>
        <translation>雲台序列埠：</translation>
    </message>
    <message>
        <source>PTZ baud rate:</source>
        <translation>雲台鮑率：</translation>
    </message>
    <message>
        <source>PTZ address bit:</source>
        <translation>雲台位址位元：</translation>
    </message>
    <message>
        <source>Hide PTZ setting</source>
        <translation>隱藏雲台設定</translation>
    </message>
    <message>
        <source>Display PTZ setting</source>
        <translation>顯示雲台設定</translation>
    </message>
    <message>
        <source>Ptz control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Rename preset bit</source>
        <translation>重新命名預置位</translation>
    </message>
    <message>
        <source>Default_preset</source>
        <translation>預設預置位</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Goto</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Horizontal speed</source>
        <translation>水平速度</translation>
    </message>
    <message>
        <source>Vertical speed</source>
        <translation>垂直速度</translation>
    </message>
    <message>
        <source>Zoom speed</source>
        <translation>變焦速度</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>預置位 %1</translation>
    </message>
    <message>
        <source>Preset %1(%2)</source>
        <translation>預置位 %1(%2)</translation>
    </message>
    <message>
        <source>Get ptz preset info failure! %1(Error code %2)</source>
        <translation>取得雲台預置位資訊失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Deep: +%1</source>
        <translation>低沉：+%1</translation>
    </message>
    <message>
        <source>Normal: %1</source>
        <translation>正常 %1</translation>
    </message>
    <message>
        <source>Sharp: +%1</source>
        <translation>尖銳：+%1</translation>
    </message>
    <message>
        <source>Start test</source>
        <translation>開始測試</translation>
    </message>
    <message>
        <source>Audio output device:</source>
        <translation>音訊輸出裝置：</translation>
    </message>
    <message>
        <source>Volume output level:</source>
        <translation>輸出音量級別：</translation>
    </message>
    <message>
        <source>Audio output volume:</source>
        <translation>音訊輸出音量：</translation>
    </message>
    <message>
        <source>Audio input device:</source>
        <translation>音訊輸入裝置：</translation>
    </message>
    <message>
        <source>Volume input level:</source>
        <translation>輸入音量級別：</translation>
    </message>
    <message>
        <source>Audio input volume:</source>
        <translation>音訊輸入音量：</translation>
    </message>
    <message>
        <source>Tone adjustment:</source>
        <translation>音調調節：</translation>
    </message>
    <message>
        <source>Video test</source>
        <translation>視訊測試</translation>
    </message>
    <message>
        <source>Main video device:</source>
        <translation>主視訊裝置：</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>The current conference room has all the mute!</source>
        <translation>目前會議室已全體靜音！</translation>
    </message>
    <message>
        <source>Start audio output device test failed! %1(Error code %2)</source>
        <translation>啟動音訊輸出裝置測試失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Stop test</source>
        <translation>停止測試</translation>
    </message>
    <message>
        <source>Start audio input device test failed! %1(Error code %2)</source>
        <translation>啟動音訊輸入裝置測試失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>%1kbps</source>
        <translation>%1kbps</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>延遲：</translation>
    </message>
    <message>
        <source>Upload flow:</source>
        <translation>上行流量：</translation>
    </message>
    <message>
        <source>Download flow:</source>
        <translation>下行流量：</translation>
    </message>
    <message>
        <source>In the seat</source>
        <translation>在座</translation>
    </message>
    <message>
        <source>Absent</source>
        <translation>缺席</translation>
    </message>
    <message>
        <source>Sequence roll call</source>
        <translation>順序點名</translation>
    </message>
    <message>
        <source>Random roll call</source>
        <translation>隨機點名</translation>
    </message>
    <message>
        <source>Voice roll call</source>
        <translation>語音點名</translation>
    </message>
    <message>
        <source>All stop speaking</source>
        <translation>全部停止發言</translation>
    </message>
    <message>
        <source>Roll call finish!</source>
        <translation>點名結束！</translation>
    </message>
    <message>
        <source>Actual number of roll call

%1</source>
        <translation>實際點名人數

%1</translation>
    </message>
    <message>
        <source>Number of not roll call

%1</source>
        <translation>未點名人數

%1</translation>
    </message>
    <message>
        <source>Roll call rate

%1%</source>
        <translation>點名率

%1%</translation>
    </message>
    <message>
        <source>Set conference subtitles failure! %1(Error code %2)</source>
        <translation>設定會議字幕失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Conference subtitles setting</source>
        <translation>會議字幕設定</translation>
    </message>
    <message>
        <source>Subtitle content:</source>
        <translation>字幕內容：</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>字型大小：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>顏色：</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Backgroud</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>樣式：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>置中</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>靠左對齊</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>靠右對齊</translation>
    </message>
    <message>
        <source>Enter from the right</source>
        <translation>從右側進入</translation>
    </message>
    <message>
        <source>Slow: %1</source>
        <translation>慢 %1</translation>
    </message>
    <message>
        <source>Fast: %1</source>
        <translation>快 %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Fill color</source>
        <translation>填滿色彩</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲線</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Single arrow</source>
        <translation>單箭頭</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>雙箭頭</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Round rectangle</source>
        <translation>圓角矩形</translation>
    </message>
    <message>
        <source>Rhombus</source>
        <translation>菱形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>置於頂層</translation>
    </message>
    <message>
        <source>Upward</source>
        <translation>上移一層</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移一層</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>置於底層</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>線條色彩</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>底線</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>文字色彩</translation>
    </message>
    <message>
        <source>Line style</source>
        <translation>線條樣式</translation>
    </message>
    <message>
        <source>Fill style</source>
        <translation>填滿樣式</translation>
    </message>
    <message>
        <source>Text style</source>
        <translation>文字樣式</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>疊放次序</translation>
    </message>
    <message>
        <source>Attribute dialog box pops up when you create a new whiteboard</source>
        <translation>新建白板時彈出屬性對話框</translation>
    </message>
    <message>
        <source>Prompt confirmation when closing whiteboard</source>
        <translation>關閉白板時提示確認</translation>
    </message>
    <message>
        <source>Minimize the main window for screen capture</source>
        <translation>截圖時最小化主視窗</translation>
    </message>
    <message>
        <source>Refuse scale synchronization</source>
        <translation>拒絕縮放同步</translation>
    </message>
    <message>
        <source>HandTool</source>
        <translation>手形工具</translation>
    </message>
    <message>
        <source>Selector</source>
        <translation>選取</translation>
    </message>
    <message>
        <source>Fluorescent pen</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>Graphical</source>
        <translation>圖形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Insert picture</source>
        <translation>插入圖片</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>截圖</translation>
    </message>
    <message>
        <source>Clear current page</source>
        <translation>清空目前頁</translation>
    </message>
    <message>
        <source>Bitmap file(*.bmp);;Jpg file(*.jpg;*.jpeg);;Png file(*.png);;Image file(*.bmp;*.jpg;*.jpeg;*.png)</source>
        <translation>點陣圖檔案(*.bmp);;Jpg檔案(*.jpg;*.jpeg);;Png檔案(*.png);;圖片檔案(*.bmp;*.jpg;*.jpeg;*.png)</translation>
    </message>
    <message>
        <source>Png file(*.png)</source>
        <translation>Png檔案(*.png)</translation>
    </message>
    <message>
        <source>Insert image file failed failure!</source>
        <translation>插入圖片檔案失敗！</translation>
    </message>
    <message>
        <source>Screenshot failed failure!</source>
        <translation>截圖失敗！</translation>
    </message>
    <message>
        <source>Drag to select, double-click or Enter to insert, Esc to cancel</source>
        <translation>拖曳選取區域，按兩下或按 Enter 插入，按 Esc 取消</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>異常</translation>
    </message>
    <message>
        <source>Monitoring information (%1)</source>
        <translation>監控資訊（%1）</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>基本資訊</translation>
    </message>
    <message>
        <source>Room id:</source>
        <translation>會議室號：</translation>
    </message>
    <message>
        <source>Room token:</source>
        <translation>會議室權杖：</translation>
    </message>
    <message>
        <source>Client type:</source>
        <translation>用戶端類型：</translation>
    </message>
    <message>
        <source>Client os:</source>
        <translation>用戶端系統：</translation>
    </message>
    <message>
        <source>Client version:</source>
        <translation>用戶端版本：</translation>
    </message>
    <message>
        <source>Client netgate:</source>
        <translation>用戶端閘道：</translation>
    </message>
    <message>
        <source>Audio module</source>
        <translation>音訊模組</translation>
    </message>
    <message>
        <source>Audio server address list:</source>
        <translation>音訊伺服器位址列表：</translation>
    </message>
    <message>
        <source>Currently connected server:</source>
        <translation>目前連線的伺服器：</translation>
    </message>
    <message>
        <source>Channel connection status:</source>
        <translation>通道連線狀態：</translation>
    </message>
    <message>
        <source>Channel connection type:</source>
        <translation>通道連線類型：</translation>
    </message>
    <message>
        <source>Current device name:</source>
        <translation>目前裝置名稱：</translation>
    </message>
    <message>
        <source>Speaking state:</source>
        <translation>發言狀態：</translation>
    </message>
    <message>
        <source>Encoding type:</source>
        <translation>編碼類型：</translation>
    </message>
    <message>
        <source>Encoding delay:</source>
        <translation>編碼延遲：</translation>
    </message>
    <message>
        <source>Send state:</source>
        <translation>傳送狀態：</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Receive fps</source>
        <translation>接收影格率</translation>
    </message>
    <message>
        <source>Receive rate</source>
        <translation>接收位元率</translation>
    </message>
    <message>
        <source>Receive audio list:</source>
        <translation>接收音訊列表：</translation>
    </message>
    <message>
        <source>Video module</source>
        <translation>視訊模組</translation>
    </message>
    <message>
        <source>Video server address list:</source>
        <translation>視訊伺服器位址列表：</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>通道編號</translation>
    </message>
    <message>
        <source>Connect state</source>
        <translation>連線狀態</translation>
    </message>
    <message>
        <source>Channel type</source>
        <translation>通道類型</translation>
    </message>
    <message>
        <source>Video channel list:</source>
        <translation>視訊通道列表：</translation>
    </message>
    <message>
        <source>Previewed state</source>
        <translation>預覽狀態</translation>
    </message>
    <message>
        <source>Encode resolution</source>
        <translation>編碼解析度</translation>
    </message>
    <message>
        <source>Encode fps</source>
        <translation>編碼影格率</translation>
    </message>
    <message>
        <source>Encode quality</source>
        <translation>編碼品質</translation>
    </message>
    <message>
        <source>Send state</source>
        <translation>傳送狀態</translation>
    </message>
    <message>
        <source>Send channel</source>
        <translation>傳送通道</translation>
    </message>
    <message>
        <source>Send fps</source>
        <translation>傳送影格率</translation>
    </message>
    <message>
        <source>Send rate</source>
        <translation>傳送位元率</translation>
    </message>
    <message>
        <source>Send video list:</source>
        <translation>傳送視訊列表：</translation>
    </message>
    <message>
        <source>Receive state</source>
        <translation>接收狀態</translation>
    </message>
    <message>
        <source>Receive channel</source>
        <translation>接收通道</translation>
    </message>
    <message>
        <source>Receive video list:</source>
        <translation>接收視訊列表：</translation>
    </message>
    <message>
        <source>Whiteboard module</source>
        <translation>白板模組</translation>
    </message>
    <message>
        <source>Whiteboard server address list:</source>
        <translation>白板伺服器位址列表：</translation>
    </message>
    <message>
        <source>Screen share module</source>
        <translation>螢幕分享模組</translation>
    </message>
    <message>
        <source>Screen share server address list:</source>
        <translation>螢幕分享伺服器位址列表：</translation>
    </message>
    <message>
        <source>Get monitor info failed! %1(Error code %2)</source>
        <translation>取得監控資訊失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Confernece client version:%1</source>
        <translation>會議用戶端版本：%1</translation>
    </message>
    <message>
        <source>Already speak</source>
        <translation>已發言</translation>
    </message>
    <message>
        <source>Not speaking</source>
        <translation>未發言</translation>
    </message>
    <message>
        <source>Sending     Fps: %1     Rate: %2kbps</source>
        <translation>傳送中     影格率：%1     位元率：%2kbps</translation>
    </message>
    <message>
        <source>Unsent</source>
        <translation>未傳送</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source>Previewed</source>
        <translation>已預覽</translation>
    </message>
    <message>
        <source>No previewed</source>
        <translation>未預覽</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>傳送中</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>未傳送</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>接收中</translation>
    </message>
    <message>
        <source>Not received</source>
        <translation>未接收</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Swith server</source>
        <translation>切換伺服器</translation>
    </message>
    <message>
        <source>Choose another server of the list to switch to</source>
        <translation>請在列表中選擇另一台伺服器再切換</translation>
    </message>
    <message>
        <source>The chosen server is the one in use</source>
        <translation>所選伺服器正在使用中</translation>
    </message>
    <message>
        <source>Switch to the chosen server</source>
        <translation>切換到所選伺服器</translation>
    </message>
    <message>
        <source>Audio server list</source>
        <translation>音訊伺服器列表</translation>
    </message>
    <message>
        <source>Video server list</source>
        <translation>視訊伺服器列表</translation>
    </message>
    <message>
        <source>Whiteboard server list</source>
        <translation>白板伺服器列表</translation>
    </message>
    <message>
        <source>Screen share server list</source>
        <translation>螢幕分享伺服器列表</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>伺服器名稱</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>伺服器位址</translation>
    </message>
    <message>
        <source>Server delay</source>
        <translation>伺服器延遲</translation>
    </message>
    <message>
        <source>Packet loss rate</source>
        <translation>封包遺失率</translation>
    </message>
    <message>
        <source>Domain name</source>
        <translation>網域名稱</translation>
    </message>
    <message>
        <source>Online number</source>
        <translation>線上人數</translation>
    </message>
    <message>
        <source>Maximum limit</source>
        <translation>最大限制</translation>
    </message>
    <message>
        <source>At least one live type needs to be selected.</source>
        <translation>至少需要選擇一種直播類型。</translation>
    </message>
    <message>
        <source>Live address cannot be empty.</source>
        <translation>直播位址不能為空。</translation>
    </message>
    <message>
        <source>Live setting</source>
        <translation>直播設定</translation>
    </message>
    <message>
        <source>Recording setting</source>
        <translation>錄製設定</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄製</translation>
    </message>
    <message>
        <source>At least one recording type needs to be selected.</source>
        <translation>至少需要選擇一種錄製類型。</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens:</source>
        <translation>請選擇需要混合畫面的使用者：</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens!</source>
        <translation>請選擇需要混合畫面的使用者！</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording:</source>
        <translation>請選擇需要單點錄製的使用者：</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording!</source>
        <translation>請選擇需要單點錄製的使用者！</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording:</source>
        <translation>請選擇需要模組錄製的使用者：</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording!</source>
        <translation>請選擇需要模組錄製的使用者！</translation>
    </message>
    <message>
        <source>Select user</source>
        <translation>選擇使用者</translation>
    </message>
    <message>
        <source>The administrator has turned on your screen sharing.</source>
        <translation>管理員開啟了您的螢幕共享。</translation>
    </message>
    <message>
        <source>Start_task</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Pause_task</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Remove_task</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Open_task</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>640*360 (16:9)</source>
        <translation>640*360 (16:9)</translation>
    </message>
    <message>
        <source>640*480 (4:3)</source>
        <translation>640*480 (4:3)</translation>
    </message>
    <message>
        <source>800*450 (16:9)</source>
        <translation>800*450 (16:9)</translation>
    </message>
    <message>
        <source>800*600 (4:3)</source>
        <translation>800*600 (4:3)</translation>
    </message>
    <message>
        <source>1280*720 (16:9)</source>
        <translation>1280*720 (16:9)</translation>
    </message>
    <message>
        <source>1280*960 (4:3)</source>
        <translation>1280*960 (4:3)</translation>
    </message>
    <message>
        <source>1920*1080 (16:9)</source>
        <translation>1920*1080 (16:9)</translation>
    </message>
    <message>
        <source>1920*1440 (4:3)</source>
        <translation>1920*1440 (4:3)</translation>
    </message>
    <message>
        <source>Not enough window display screen sharing!</source>
        <translation>沒有足夠的視窗顯示螢幕共享！</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>選單</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一個</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一個</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>播放清單</translation>
    </message>
    <message>
        <source>Media file(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;Audio file(*.mp3;*.wma);;Video file(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;All file(*)</source>
        <translation>媒體檔案(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;音訊檔案(*.mp3;*.wma);;視訊檔案(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;所有檔案(*)</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Open url</source>
        <translation>開啟網址</translation>
    </message>
    <message>
        <source>Please input url</source>
        <translation>請輸入網址</translation>
    </message>
    <message>
        <source>Support rtmp rtp rtsp http mms and other network protocols.
Separate multiple connections with semicolons(;)</source>
        <translation>支援 rtmp、rtp、rtsp、http、mms 等網路協定。
多個位址請用分號(;)隔開</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>後退</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前進</translation>
    </message>
    <message>
        <source>Playback quality</source>
        <translation>播放品質</translation>
    </message>
    <message>
        <source>Invalid playback path!</source>
        <translation>無效的播放路徑！</translation>
    </message>
    <message>
        <source>Apply start media play failure! %1(Error code %2)</source>
        <translation>申請媒體播放失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Open media play failure! %1(Error code %2)</source>
        <translation>開啟媒體失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Play media failure! %1(Error code %2)</source>
        <translation>播放媒體失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Jump play failed failure! %1(Error code %2)</source>
        <translation>跳轉播放失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Change media play remote resolution failure! %1(Error code %2)</source>
        <translation>修改媒體播放發送解析度失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Change media play remote quality failure! %1(Error code %2)</source>
        <translation>修改媒體播放發送品質失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Pause media failure! %1(Error code %2)</source>
        <translation>暫停媒體失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Start media play failure! %1(Error code %2)</source>
        <translation>開始媒體播放失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Single play</source>
        <translation>單個播放</translation>
    </message>
    <message>
        <source>Single cycle</source>
        <translation>單個循環</translation>
    </message>
    <message>
        <source>Order play</source>
        <translation>順序播放</translation>
    </message>
    <message>
        <source>List loop</source>
        <translation>清單循環</translation>
    </message>
    <message>
        <source>Random play</source>
        <translation>隨機播放</translation>
    </message>
    <message>
        <source>Ordinary picture quality</source>
        <translation>普通畫質</translation>
    </message>
    <message>
        <source>Clear picture quality</source>
        <translation>清晰畫質</translation>
    </message>
    <message>
        <source>Original picture quality</source>
        <translation>原始畫質</translation>
    </message>
    <message>
        <source>Network speed priority</source>
        <translation>網速優先</translation>
    </message>
    <message>
        <source>Image quality priority</source>
        <translation>畫質優先</translation>
    </message>
    <message>
        <source>Not enough playback window!</source>
        <translation>沒有足夠的播放視窗！</translation>
    </message>
    <message>
        <source>Audio device setting</source>
        <translation>音訊裝置設定</translation>
    </message>
    <message>
        <source>Audio remote setting failed! %1(Error code %2)</source>
        <translation>音訊遠端設定失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Get remote setting failed! %1(Error code %2)</source>
        <translation>取得遠端設定失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Remote setting (%1)</source>
        <translation>遠端設定 (%1)</translation>
    </message>
    <message>
        <source>Waiting for the participant&apos;s settings...</source>
        <translation>正在等待對方的設定……</translation>
    </message>
    <message>
        <source>The participant&apos;s client did not answer; its settings cannot be shown.</source>
        <translation>對方的用戶端沒有回應，無法顯示其設定。</translation>
    </message>
    <message>
        <source>Video device:</source>
        <translation>視訊裝置：</translation>
    </message>
    <message>
        <source>Low bandwidth processing:</source>
        <translation>低頻寬處理：</translation>
    </message>
    <message>
        <source>Video remote setting failed! %1(Error code %2)</source>
        <translation>視訊遠端設定失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Available when &quot;%1&quot; is chosen</source>
        <translation>選擇「%1」後可用</translation>
    </message>
    <message>
        <source>Screen recording failed!</source>
        <translation>螢幕錄製失敗！</translation>
    </message>
    <message>
        <source>Mix recording failed!</source>
        <translation>合成錄製失敗！</translation>
    </message>
    <message>
        <source>Screen live failed!</source>
        <translation>螢幕直播失敗！</translation>
    </message>
    <message>
        <source>Mix live failed!</source>
        <translation>合成直播失敗！</translation>
    </message>
    <message>
        <source> Open file error!</source>
        <translation>開啟檔案錯誤！</translation>
    </message>
    <message>
        <source> Rtmp timeout!</source>
        <translation>RTMP 逾時！</translation>
    </message>
    <message>
        <source> Permanent error!</source>
        <translation>永久性錯誤！</translation>
    </message>
    <message>
        <source> Unknown error!</source>
        <translation>未知錯誤！</translation>
    </message>
    <message>
        <source>Screen share (%1)</source>
        <translation>螢幕共享（%1）</translation>
    </message>
    <message>
        <source>At present, the conference room is sharing the screen. Click the &apos;screen sharing&apos; button to view it.</source>
        <translation>目前會議室正在共享螢幕，請點擊「螢幕共享」按鈕查看。</translation>
    </message>
    <message>
        <source>All file(*)</source>
        <translation>所有檔案(*)</translation>
    </message>
    <message>
        <source>Share file setting</source>
        <translation>共享檔案設定</translation>
    </message>
    <message>
        <source>Share with everyone</source>
        <translation>共享給所有人</translation>
    </message>
    <message>
        <source>Share with someone</source>
        <translation>共享給指定人員</translation>
    </message>
    <message>
        <source>Select invert</source>
        <translation>反選</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>Cannot upload empty file!</source>
        <translation>不能上傳空檔案！</translation>
    </message>
    <message>
        <source>Please select file to share!</source>
        <translation>請選擇要共享的檔案！</translation>
    </message>
    <message>
        <source>Please select users to share!</source>
        <translation>請選擇要共享的使用者！</translation>
    </message>
    <message>
        <source>Modify file share receiver failure! %1(Error code %2)</source>
        <translation>修改檔案共享接收者失敗！%1(錯誤碼%2)</translation>
    </message>
    <message>
        <source>Select controller</source>
        <translation>選擇控制者</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>授權</translation>
    </message>
    <message>
        <source>Please select a controller!</source>
        <translation>請選擇控制者！</translation>
    </message>
    <message>
        <source>Authorization control failure! %1(Error code %2)</source>
        <translation>授權控制失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Save notepads failure!</source>
        <translation>儲存批註失敗！</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard successful!</source>
        <translation>批註已傳送到白板！</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard failure!</source>
        <translation>傳送批註到白板失敗！</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Stop share</source>
        <translation>停止共享</translation>
    </message>
    <message>
        <source>Exit_fullscreen_view</source>
        <translation>退出全螢幕</translation>
    </message>
    <message>
        <source>Exit fullscreen view</source>
        <translation>退出全螢幕觀看</translation>
    </message>
    <message>
        <source>Fullscreen_view</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>You have no data operation rights. The system has stopped your desktop sharing.</source>
        <translation>您沒有資料操作權限，系統已停止您的桌面共享。</translation>
    </message>
    <message>
        <source>Screen acquisition error!</source>
        <translation>螢幕擷取出錯！</translation>
    </message>
    <message>
        <source>%1 asked to control your desktop. Do you agree?</source>
        <translation>%1 請求控制您的桌面，是否同意？</translation>
    </message>
    <message>
        <source>Allow remote control failure! %1(Error code %2)</source>
        <translation>允許遠端控制失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Reject remote control failure! %1(Error code %2)</source>
        <translation>拒絕遠端控制失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>申請遠端控制失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>%1 stops remote control!</source>
        <translation>%1 停止了遠端控制！</translation>
    </message>
    <message>
        <source>%1 is controlling your desktop remotely!</source>
        <translation>%1 正在遠端控制您的桌面！</translation>
    </message>
    <message>
        <source>%1 agrees to your request for control!</source>
        <translation>%1 同意了您的控制請求！</translation>
    </message>
    <message>
        <source>%1 reject to your request for control!</source>
        <translation>%1 拒絕了您的控制請求！</translation>
    </message>
    <message>
        <source>Take back remote control failure! %1(Error code %2)</source>
        <translation>收回遠端控制失敗！%1（錯誤碼 %2）</translation>
    </message>
    <message>
        <source>%1 took back your control!</source>
        <translation>%1 收回了您的控制權！</translation>
    </message>
    <message>
        <source>You have authorized %1 to control your desktop!</source>
        <translation>您已授權 %1 控制您的桌面！</translation>
    </message>
    <message>
        <source>%1 gives you control!</source>
        <translation>%1 將控制權交給了您！</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>初始化中</translation>
    </message>
    <message>
        <source>Stop uploading</source>
        <translation>停止上傳</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>上傳中</translation>
    </message>
    <message>
        <source>Upload completed</source>
        <translation>上傳完成</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>Stop downloading</source>
        <translation>停止下載</translation>
    </message>
    <message>
        <source>Verify file</source>
        <translation>校驗檔案</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>下載完成</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>檔案名稱</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>State</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>The file already exists.</source>
        <translation>檔案已存在。</translation>
    </message>
    <message>
        <source>Add upload task failure! %1(Error code %2)</source>
        <translation>新增上傳任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Apply add upload task failure! %1(Error code %2)</source>
        <translation>申請新增上傳任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Start upload file task failure! %1(Error code %2)</source>
        <translation>開始上傳檔案任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Start download file task failure! %1(Error code %2)</source>
        <translation>開始下載檔案任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Pause upload file task failure! %1(Error code %2)</source>
        <translation>暫停上傳檔案任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Pause download file task failure! %1(Error code %2)</source>
        <translation>暫停下載檔案任務失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Apply download file failure! %1(Error code %2)</source>
        <translation>申請下載檔案失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Download task already exists.</source>
        <translation>下載任務已存在。</translation>
    </message>
    <message>
        <source>Download file failure! %1(Error code %2)</source>
        <translation>下載檔案失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Get upload file list failure! %1(Error code %2)</source>
        <translation>取得上傳檔案清單失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Get upload file info failure! %1(Error code %2)</source>
        <translation>取得上傳檔案資訊失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Not uploaded</source>
        <translation>未上傳</translation>
    </message>
    <message>
        <source>Pause upload</source>
        <translation>暫停上傳</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Share time</source>
        <translation>共享時間</translation>
    </message>
    <message>
        <source>Sharer</source>
        <translation>共享者</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to record!</source>
        <translation>當前會議室正在回放，無法錄製！</translation>
    </message>
    <message>
        <source>Conference recording is not allowed in the current conference room.</source>
        <translation>當前會議室不允許會議錄製。</translation>
    </message>
    <message>
        <source>Mix recording failure! %1(Error code %2)</source>
        <translation>合成錄製失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Screen recording failure! %1(Error code %2)</source>
        <translation>螢幕錄製失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to live!</source>
        <translation>當前會議室正在回放，無法直播！</translation>
    </message>
    <message>
        <source>Conference live is not allowed in the current conference room.</source>
        <translation>當前會議室不允許會議直播。</translation>
    </message>
    <message>
        <source>Mix live failure! %1(Error code %2)</source>
        <translation>合成直播失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Screen live failure! %1(Error code %2)</source>
        <translation>螢幕直播失敗！%1(錯誤碼 %2)</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>All start</source>
        <translation>全部開始</translation>
    </message>
    <message>
        <source>All pause</source>
        <translation>全部暫停</translation>
    </message>
    <message>
        <source>Cleanup completed</source>
        <translation>清除已完成</translation>
    </message>
    <message>
        <source>No votes yet</source>
        <translation>暫無投票</translation>
    </message>
    <message>
        <source>Result published</source>
        <translation>已公布結果</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>未簽到</translation>
    </message>
    <message>
        <source>Without its own interface the screen recording shows only what lies behind the program's windows: where they fill the screen it is black.</source>
        <translation>不錄製本程式介面時，螢幕錄製只錄下本程式視窗後面的內容：本程式視窗占滿螢幕的地方是黑色的。</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>儲存失敗</translation>
    </message>
    <message>
        <source>No program on this desktop opens it. It is in the folder %1</source>
        <translation>此桌面沒有可以開啟它的程式。它在資料夾 %1 中</translation>
    </message>
    <message>
        <source>The file is still being uploaded. Download it again once its upload is complete.</source>
        <translation>該檔案仍在上傳中，請在上傳完成後再下載。</translation>
    </message>
    <message>
        <source>The downloaded file could not be given its name. It is kept as %1</source>
        <translation>下載的檔案無法使用其名稱儲存，已保留為 %1</translation>
    </message>
</context>
<context>
    <name>SSControlMenu</name>
    <message>
        <source>Authorize others to control</source>
        <translation>授權他人控制</translation>
    </message>
    <message>
        <source>Stop other people&apos;s control</source>
        <translation>停止他人控制</translation>
    </message>
    <message>
        <source>Receive control request automatically</source>
        <translation>自動接受控制請求</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>停止遠端控制失敗！%1(錯誤碼%2)</translation>
    </message>
</context>
<context>
    <name>SSMoreButton</name>
    <message>
        <source>Video</source>
        <translation>視訊</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>文字聊天</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄製</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Share computer sound</source>
        <translation>共享電腦聲音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface</source>
        <translation>禁止共享本程式介面</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>會議監控</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>切換伺服器</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>退出會議</translation>
    </message>
    <message>
        <source>Save notes</source>
        <translation>儲存批註</translation>
    </message>
    <message>
        <source>Send notes to whiteboard</source>
        <translation>傳送批註到白板</translation>
    </message>
</context>
<context>
    <name>SSOptionButton</name>
    <message>
        <source>Fill to window</source>
        <translation>填滿視窗</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>申請遠端控制失敗！%1(錯誤碼%2)</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>停止遠端控制失敗！%1(錯誤碼%2)</translation>
    </message>
</context>
<context>
    <name>WBViewsHomePageWindow</name>
    <message>
        <source>New document</source>
        <translation>新增文件</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>開啟文件</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>WBViewsOptionsToolbar</name>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>樣式</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>NoBrush</source>
        <translation>無填充</translation>
    </message>
    <message>
        <source>SolidPattern</source>
        <translation>實心填充</translation>
    </message>
    <message>
        <source>Dense1Pattern</source>
        <translation>密集圖案 1</translation>
    </message>
    <message>
        <source>Dense2Pattern</source>
        <translation>密集圖案 2</translation>
    </message>
    <message>
        <source>Dense3Pattern</source>
        <translation>密集圖案 3</translation>
    </message>
    <message>
        <source>Dense4Pattern</source>
        <translation>密集圖案 4</translation>
    </message>
    <message>
        <source>Dense5Pattern</source>
        <translation>密集圖案 5</translation>
    </message>
    <message>
        <source>Dense6Pattern</source>
        <translation>密集圖案 6</translation>
    </message>
    <message>
        <source>Dense7Pattern</source>
        <translation>密集圖案 7</translation>
    </message>
    <message>
        <source>HorPattern</source>
        <translation>水平線</translation>
    </message>
    <message>
        <source>VerPattern</source>
        <translation>垂直線</translation>
    </message>
    <message>
        <source>CrossPattern</source>
        <translation>十字線</translation>
    </message>
    <message>
        <source>BDiagPattern</source>
        <translation>反斜線</translation>
    </message>
    <message>
        <source>FDiagPattern</source>
        <translation>斜線</translation>
    </message>
    <message>
        <source>DiagCrossPattern</source>
        <translation>交叉斜線</translation>
    </message>
    <message>
        <source>NoPen</source>
        <translation>無線條</translation>
    </message>
    <message>
        <source>SolidLine</source>
        <translation>實線</translation>
    </message>
    <message>
        <source>DashLine</source>
        <translation>虛線</translation>
    </message>
    <message>
        <source>DotLine</source>
        <translation>點線</translation>
    </message>
    <message>
        <source>DashDotLine</source>
        <translation>點劃線</translation>
    </message>
    <message>
        <source>DashDotDotLine</source>
        <translation>雙點劃線</translation>
    </message>
    <message>
        <source>NoArrow</source>
        <translation>無箭頭</translation>
    </message>
    <message>
        <source>SingleArrow</source>
        <translation>單箭頭</translation>
    </message>
    <message>
        <source>DoubleArrow</source>
        <translation>雙箭頭</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>置於頂層</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>置於底層</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移一層</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移一層</translation>
    </message>
</context>
<context>
    <name>WBViewsTabBar</name>
    <message>
        <source>Home</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>新增文件</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
</TS>
