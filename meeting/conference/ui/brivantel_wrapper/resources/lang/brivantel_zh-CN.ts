<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConfDataCenter</name>
    <message>
        <source>Stereo mixer</source>
        <translation>立体声混音</translation>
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
        <translation>请选择您要共享的内容</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Application window</source>
        <translation>应用程序窗口</translation>
    </message>
    <message>
        <source>Share computer sound at the same time</source>
        <translation>同时共享电脑声音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>共享时禁止共享本程序界面(不支持多显示器)</translation>
    </message>
    <message>
        <source>Start share</source>
        <translation>开始共享</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please select the objects to share!</source>
        <translation>请选择要共享的对象！</translation>
    </message>
    <message>
        <source>Request screen share failure! %1(Error code %2)</source>
        <translation>申请屏幕共享失败！%1(错误码%2)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Opus codec</source>
        <translation>Opus 编码</translation>
    </message>
    <message>
        <source>ISAC codec</source>
        <translation>ISAC 编码</translation>
    </message>
    <message>
        <source>Speex codec</source>
        <translation>Speex 编码</translation>
    </message>
    <message>
        <source>ILBC codec</source>
        <translation>ILBC 编码</translation>
    </message>
    <message>
        <source>L16 codec</source>
        <translation>L16 编码</translation>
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
        <translation>默认模式</translation>
    </message>
    <message>
        <source>Adaptive mode</source>
        <translation>自适应模式</translation>
    </message>
    <message>
        <source>Reliable mode</source>
        <translation>可靠模式</translation>
    </message>
    <message>
        <source>%1 * %2 (%3 frame)(%4 format)</source>
        <translation>%1 * %2（%3 帧）（%4 格式）</translation>
    </message>
    <message>
        <source>%1 * %2 (4:3)(%3 frame)(%4 format)</source>
        <translation>%1 * %2（4:3）（%3 帧）（%4 格式）</translation>
    </message>
    <message>
        <source>%1 * %2 (16:9)(%3 frame)(%4 format)</source>
        <translation>%1 * %2（16:9）（%3 帧）（%4 格式）</translation>
    </message>
    <message>
        <source>No text</source>
        <translation>不显示文字</translation>
    </message>
    <message>
        <source>Show video name</source>
        <translation>显示视频名称</translation>
    </message>
    <message>
        <source>Left top</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>上方居中</translation>
    </message>
    <message>
        <source>Right top</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left center</source>
        <translation>左侧居中</translation>
    </message>
    <message>
        <source>Right center</source>
        <translation>右侧居中</translation>
    </message>
    <message>
        <source>Left bottom</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>下方居中</translation>
    </message>
    <message>
        <source>Right bottom</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Adaptive proportion fill</source>
        <translation>按比例自适应填充</translation>
    </message>
    <message>
        <source>Adaptive proportion</source>
        <translation>按比例自适应</translation>
    </message>
    <message>
        <source>Adaptive window fill</source>
        <translation>自适应窗口填充</translation>
    </message>
    <message>
        <source>Low bitstream</source>
        <translation>低码流</translation>
    </message>
    <message>
        <source>Moderate bitstream</source>
        <translation>中码流</translation>
    </message>
    <message>
        <source>High bitstream</source>
        <translation>高码流</translation>
    </message>
    <message>
        <source>Maintain frame rate</source>
        <translation>保持帧率</translation>
    </message>
    <message>
        <source>Maintain resolution</source>
        <translation>保持分辨率</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Constant bitstream</source>
        <translation>固定码率</translation>
    </message>
    <message>
        <source>Constant mass</source>
        <translation>固定质量</translation>
    </message>
    <message>
        <source>Select all user</source>
        <translation>选择全部用户</translation>
    </message>
    <message>
        <source>Select all speaker</source>
        <translation>选择全部发言人</translation>
    </message>
    <message>
        <source>Custom selection</source>
        <translation>自定义选择</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>单声道</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>立体声</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Voting</source>
        <translation>投票中</translation>
    </message>
    <message>
        <source>Vote end</source>
        <translation>投票结束</translation>
    </message>
    <message>
        <source>Apply/Cancel speak:</source>
        <translation>申请/取消发言：</translation>
    </message>
    <message>
        <source>Apply/Cancel keynote:</source>
        <translation>申请/取消主讲：</translation>
    </message>
    <message>
        <source>Local mute/Cancel mute:</source>
        <translation>本地静音/取消静音：</translation>
    </message>
    <message>
        <source>Share/Cancel video:</source>
        <translation>共享/取消视频：</translation>
    </message>
    <message>
        <source>Start/Stop screen share:</source>
        <translation>开始/停止屏幕共享：</translation>
    </message>
    <message>
        <source>Start/Stop record:</source>
        <translation>开始/停止录制：</translation>
    </message>
    <message>
        <source>Start/Stop video tour:</source>
        <translation>开始/停止视频轮巡：</translation>
    </message>
    <message>
        <source>Switch video screen:</source>
        <translation>切换到视频画面：</translation>
    </message>
    <message>
        <source>Switch whiteboard:</source>
        <translation>切换到白板：</translation>
    </message>
    <message>
        <source>Switch media player:</source>
        <translation>切换到媒体播放器：</translation>
    </message>
    <message>
        <source>Switch file share:</source>
        <translation>切换到文件共享：</translation>
    </message>
    <message>
        <source>Switch video layout:</source>
        <translation>切换视频布局：</translation>
    </message>
    <message>
        <source>Switch fullscreen:</source>
        <translation>切换全屏：</translation>
    </message>
    <message>
        <source>Switch main video:</source>
        <translation>切换主视频：</translation>
    </message>
    <message>
        <source>Free speech mode</source>
        <translation>自由发言模式</translation>
    </message>
    <message>
        <source>Unified management mode</source>
        <translation>统一管理模式</translation>
    </message>
    <message>
        <source>%1(%2) - %3</source>
        <translation>%1（%2）- %3</translation>
    </message>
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
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error param!</source>
        <translation>参数错误！</translation>
    </message>
    <message>
        <source>Select speakers</source>
        <translation>选择扬声器</translation>
    </message>
    <message>
        <source>Select microphone</source>
        <translation>选择麦克风</translation>
    </message>
    <message>
        <source>Audio test</source>
        <translation>音频测试</translation>
    </message>
    <message>
        <source>More audio setting</source>
        <translation>更多音频设置</translation>
    </message>
    <message>
        <source>Speak volume: %1</source>
        <translation>扬声器音量：%1</translation>
    </message>
    <message>
        <source>Mic volume: %1</source>
        <translation>麦克风音量：%1</translation>
    </message>
    <message>
        <source>Check upgrade</source>
        <translation>检查升级</translation>
    </message>
    <message>
        <source>Current version:</source>
        <translation>当前版本：</translation>
    </message>
    <message>
        <source>Latest version:</source>
        <translation>最新版本：</translation>
    </message>
    <message>
        <source>Upgrade now</source>
        <translation>立即升级</translation>
    </message>
    <message>
        <source>The current product must be upgraded to log in.</source>
        <translation>当前产品必须升级后才能登录。</translation>
    </message>
    <message>
        <source>The current product has a new version to update.</source>
        <translation>当前产品有新版本可以更新。</translation>
    </message>
    <message>
        <source>Start the upgrade program failure!</source>
        <translation>启动升级程序失败！</translation>
    </message>
    <message>
        <source>Video sharing is not allowed in the current conference room.</source>
        <translation>当前会议室不允许共享视频。</translation>
    </message>
    <message>
        <source>Share video failure! %1(Error code %2)</source>
        <translation>共享视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Stop share video failure! %1(Error code %2)</source>
        <translation>停止共享视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Switch main video failure! %1(Error code %2)</source>
        <translation>切换主视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of files that can be uploaded to a file share.</source>
        <translation>已超过文件共享可上传的最大文件数。</translation>
    </message>
    <message>
        <source>Exceeded the maximum file size that a file share can upload.</source>
        <translation>已超过文件共享可上传的最大文件大小。</translation>
    </message>
    <message>
        <source>Lock conference failure! %1(Error code %2)</source>
        <translation>锁定会议失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Unlocked conference failure! %1(Error code %2)</source>
        <translation>解锁会议失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room is locked.</source>
        <translation>当前会议室已锁定。</translation>
    </message>
    <message>
        <source>Current conference room unlocked.</source>
        <translation>当前会议室已解锁。</translation>
    </message>
    <message>
        <source>Set conference management mode failure! %1(Error code %2)</source>
        <translation>设置会议管理模式失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>The current conference room is set as free speech mode by the administrator.</source>
        <translation>管理员已将当前会议室设为自由发言模式。</translation>
    </message>
    <message>
        <source>The current conference room is set as management speech mode by the administrator.</source>
        <translation>管理员已将当前会议室设为管理发言模式。</translation>
    </message>
    <message>
        <source>Prohibit text message failure! %1(Error code %2)</source>
        <translation>禁止文字聊天失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Allow text message failure! %1(Error code %2)</source>
        <translation>允许文字聊天失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room allow text message.</source>
        <translation>当前会议室允许文字聊天。</translation>
    </message>
    <message>
        <source>Prohibit record failure! %1(Error code %2)</source>
        <translation>禁止录制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Allow record failure! %1(Error code %2)</source>
        <translation>允许录制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit record.</source>
        <translation>当前会议室禁止录制。</translation>
    </message>
    <message>
        <source>Current conference room allow record.</source>
        <translation>当前会议室允许录制。</translation>
    </message>
    <message>
        <source>Lock screen failure! %1(Error code %2)</source>
        <translation>锁定屏幕失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Unlock screen failure! %1(Error code %2)</source>
        <translation>解锁屏幕失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room lock screen.</source>
        <translation>当前会议室已锁定屏幕。</translation>
    </message>
    <message>
        <source>Current conference room unlock screen.</source>
        <translation>当前会议室已解锁屏幕。</translation>
    </message>
    <message>
        <source>Prohibit speech failure! %1(Error code %2)</source>
        <translation>禁止发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Allow speech failure! %1(Error code %2)</source>
        <translation>允许发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit speech.</source>
        <translation>当前会议室禁止发言。</translation>
    </message>
    <message>
        <source>Current conference room allow speech.</source>
        <translation>当前会议室允许发言。</translation>
    </message>
    <message>
        <source>Set conference all mute failure! %1(Error code %2)</source>
        <translation>设置会议全体静音失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Set conference unmute failure! %1(Error code %2)</source>
        <translation>取消会议静音失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room mute.</source>
        <translation>当前会议室已全体静音。</translation>
    </message>
    <message>
        <source>Current conference room unmute.</source>
        <translation>当前会议室已取消静音。</translation>
    </message>
    <message>
        <source>Prohibit live failure! %1(Error code %2)</source>
        <translation>禁止直播失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Allow live failure! %1(Error code %2)</source>
        <translation>允许直播失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room prohibit live.</source>
        <translation>当前会议室禁止直播。</translation>
    </message>
    <message>
        <source>Current conference room allow live.</source>
        <translation>当前会议室允许直播。</translation>
    </message>
    <message>
        <source>Force meeting synchronization failure! %1(Error code %2)</source>
        <translation>强制会议同步失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel force meeting synchronization failure! %1(Error code %2)</source>
        <translation>取消强制会议同步失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Current conference room force meeting synchronization.</source>
        <translation>当前会议室已强制会议同步。</translation>
    </message>
    <message>
        <source>Current conference room canel force meeting synchronization.</source>
        <translation>当前会议室已取消强制会议同步。</translation>
    </message>
    <message>
        <source>Cancel speak failure! %1(Error code %2)</source>
        <translation>取消发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Apply speak failure! %1(Error code %2)</source>
        <translation>申请发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel keynote speaker operate failure! %1(Error code %2)</source>
        <translation>取消主讲人操作失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Apply keynote speaker operate failure! %1(Error code %2)</source>
        <translation>申请主讲人操作失败！%1（错误码 %2）</translation>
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
        <translation>当前会议室正在同步，无法进行视频轮巡。</translation>
    </message>
    <message>
        <source>%1 screen</source>
        <translation>%1 画面</translation>
    </message>
    <message>
        <source>Enter conference room failure! %1(Error code %2)</source>
        <translation>进入会议室失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Disconnect from the server! %1(Error code %2)</source>
        <translation>与服务器断开连接！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Standard_layout</source>
        <translation>标准布局</translation>
    </message>
    <message>
        <source>Standard layout</source>
        <translation>标准布局</translation>
    </message>
    <message>
        <source>Training_layout</source>
        <translation>培训布局</translation>
    </message>
    <message>
        <source>Training layout</source>
        <translation>培训布局</translation>
    </message>
    <message>
        <source>Self_adaption</source>
        <translation>自适应</translation>
    </message>
    <message>
        <source>Self adaption screen</source>
        <translation>自适应画面</translation>
    </message>
    <message>
        <source>One_screen</source>
        <translation>1 画面</translation>
    </message>
    <message>
        <source>One screen</source>
        <translation>一画面</translation>
    </message>
    <message>
        <source>Two_screen</source>
        <translation>2 画面</translation>
    </message>
    <message>
        <source>Two screen</source>
        <translation>二画面</translation>
    </message>
    <message>
        <source>Four_screen</source>
        <translation>4 画面</translation>
    </message>
    <message>
        <source>Four screen</source>
        <translation>四画面</translation>
    </message>
    <message>
        <source>Nine_screen</source>
        <translation>9 画面</translation>
    </message>
    <message>
        <source>Nine screen</source>
        <translation>九画面</translation>
    </message>
    <message>
        <source>Sixteen_screen</source>
        <translation>16 画面</translation>
    </message>
    <message>
        <source>Sixteen screen</source>
        <translation>十六画面</translation>
    </message>
    <message>
        <source>TwentyFive_screen</source>
        <translation>25 画面</translation>
    </message>
    <message>
        <source>TwentyFive screen</source>
        <translation>二十五画面</translation>
    </message>
    <message>
        <source>Positive_triangle</source>
        <translation>正三角</translation>
    </message>
    <message>
        <source>Positive triangle</source>
        <translation>正三角画面</translation>
    </message>
    <message>
        <source>Inverted_triangle</source>
        <translation>倒三角</translation>
    </message>
    <message>
        <source>Inverted triangle</source>
        <translation>倒三角画面</translation>
    </message>
    <message>
        <source>L_screen</source>
        <translation>L 形</translation>
    </message>
    <message>
        <source>L screen</source>
        <translation>L 形画面</translation>
    </message>
    <message>
        <source>Reverse_L_screen</source>
        <translation>反 L 形</translation>
    </message>
    <message>
        <source>Reverse L screen</source>
        <translation>反 L 形画面</translation>
    </message>
    <message>
        <source>Ring_screen</source>
        <translation>环形</translation>
    </message>
    <message>
        <source>Ring screen</source>
        <translation>环形画面</translation>
    </message>
    <message>
        <source>PiP_screen</source>
        <translation>画中画</translation>
    </message>
    <message>
        <source>PiP screen</source>
        <translation>画中画</translation>
    </message>
    <message>
        <source>Main_screen_(left)</source>
        <translation>主画面（左）</translation>
    </message>
    <message>
        <source>Main screen (left)</source>
        <translation>主画面（左）</translation>
    </message>
    <message>
        <source>Main_screen_(right)</source>
        <translation>主画面（右）</translation>
    </message>
    <message>
        <source>Main screen (right)</source>
        <translation>主画面（右）</translation>
    </message>
    <message>
        <source>One_to_n_screen</source>
        <translation>1 + N</translation>
    </message>
    <message>
        <source>One to n screen</source>
        <translation>一大多小画面</translation>
    </message>
    <message>
        <source>Two_to_n_screen</source>
        <translation>2 + N</translation>
    </message>
    <message>
        <source>Two to n screen</source>
        <translation>两大多小画面</translation>
    </message>
    <message>
        <source>Free_screen</source>
        <translation>自由画面</translation>
    </message>
    <message>
        <source>Free screen</source>
        <translation>自由画面</translation>
    </message>
    <message>
        <source>Swith layout</source>
        <translation>切换布局</translation>
    </message>
    <message>
        <source>Start this screen</source>
        <translation>启用此屏幕</translation>
    </message>
    <message>
        <source>The system will automatically exit in 10 seconds.</source>
        <translation>系统将在 10 秒后自动退出。</translation>
    </message>
    <message>
        <source>%v second</source>
        <translation>%v 秒</translation>
    </message>
    <message>
        <source>Immediately leave</source>
        <translation>立即离开</translation>
    </message>
    <message>
        <source>Conference login</source>
        <translation>会议登录</translation>
    </message>
    <message>
        <source>Account nickname:</source>
        <translation>账号昵称：</translation>
    </message>
    <message>
        <source>Conference password:</source>
        <translation>会议密码：</translation>
    </message>
    <message>
        <source>Enter_conf</source>
        <translation>进入会议</translation>
    </message>
    <message>
        <source>Checking for upgrade, please wait.</source>
        <translation>正在检查升级，请稍候。</translation>
    </message>
    <message>
        <source>Please input conference room password.</source>
        <translation>请输入会议室密码。</translation>
    </message>
    <message>
        <source>Account nickname cannot be empty!</source>
        <translation>账号昵称不能为空！</translation>
    </message>
    <message>
        <source>Entering the conference room, please wait.</source>
        <translation>正在进入会议室，请稍候。</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>会议监控</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>切换服务器</translation>
    </message>
    <message>
        <source>Modify nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>Apply temp administrator</source>
        <translation>申请临时管理员</translation>
    </message>
    <message>
        <source>Refuse synchronization</source>
        <translation>拒绝同步</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>退出会议</translation>
    </message>
    <message>
        <source>Please enter the new nickname:</source>
        <translation>请输入新昵称：</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Modify nickname failure! %1(Error code %2)</source>
        <translation>修改昵称失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Please enter the temporary administrator application code:</source>
        <translation>请输入临时管理员申请码：</translation>
    </message>
    <message>
        <source>Apply temp administrator failure! %1(Error code %2)</source>
        <translation>申请临时管理员失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>More functions</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>Video rounds</source>
        <translation>视频轮巡</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>投票</translation>
    </message>
    <message>
        <source>Group discussion</source>
        <translation>分组讨论</translation>
    </message>
    <message>
        <source>Conference operations</source>
        <translation>会议操作</translation>
    </message>
    <message>
        <source>Conference management</source>
        <translation>会议管理</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>签到</translation>
    </message>
    <message>
        <source>Clearance</source>
        <translation>清场</translation>
    </message>
    <message>
        <source>End the meeting</source>
        <translation>结束会议</translation>
    </message>
    <message>
        <source>Conference setting</source>
        <translation>会议设置</translation>
    </message>
    <message>
        <source>Conf_authority</source>
        <translation>会议权限</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Make sure to clearance?</source>
        <translation>确定要清场吗？</translation>
    </message>
    <message>
        <source>Clearance failure! %1(Error code %2)</source>
        <translation>清场失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>It is forbidden to end the meeting during group discussion.</source>
        <translation>分组讨论期间禁止结束会议。</translation>
    </message>
    <message>
        <source>Do you want to close this meeting now? (room will be deleted)</source>
        <translation>现在要结束此会议吗？（会议室将被删除）</translation>
    </message>
    <message>
        <source>End conference failure! %1(Error code %2)</source>
        <translation>结束会议失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Start server recording failure! %1(Error code %2)</source>
        <translation>开始服务器录制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Stop server recording failure! %1(Error code %2)</source>
        <translation>停止服务器录制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>It is forbidden to lock the meeting room during group discussion.</source>
        <translation>分组讨论期间禁止锁定会议室。</translation>
    </message>
    <message>
        <source>Stop round tour</source>
        <translation>停止轮巡</translation>
    </message>
    <message>
        <source>Video round tour</source>
        <translation>视频轮巡</translation>
    </message>
    <message>
        <source>Stop_live</source>
        <translation>停止直播</translation>
    </message>
    <message>
        <source>Conf_live</source>
        <translation>会议直播</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Server record</source>
        <translation>服务器录制</translation>
    </message>
    <message>
        <source>Unlock room</source>
        <translation>解锁会议室</translation>
    </message>
    <message>
        <source>The screen annotation has been saved.</source>
        <translation>屏幕标注已保存。</translation>
    </message>
    <message>
        <source>The meeting recording has been saved.</source>
        <translation>会议录制已保存。</translation>
    </message>
    <message>
        <source>The video screenshot has been saved.</source>
        <translation>视频截图已保存。</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Select video device</source>
        <translation>选择视频设备</translation>
    </message>
    <message>
        <source>More video setting</source>
        <translation>更多视频设置</translation>
    </message>
    <message>
        <source>Video round tour setting</source>
        <translation>视频轮巡设置</translation>
    </message>
    <message>
        <source>Round tour screen:</source>
        <translation>轮巡屏幕：</translation>
    </message>
    <message>
        <source>Round tour window count:</source>
        <translation>轮巡窗口数：</translation>
    </message>
    <message>
        <source>Round video display duration:</source>
        <translation>每轮视频显示时长：</translation>
    </message>
    <message>
        <source> second</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Round tour account:</source>
        <translation>轮巡账号：</translation>
    </message>
    <message>
        <source>Round tour speaker</source>
        <translation>轮巡发言人</translation>
    </message>
    <message>
        <source>Round tour non speaker</source>
        <translation>轮巡非发言人</translation>
    </message>
    <message>
        <source>Round tour owner</source>
        <translation>轮巡本人</translation>
    </message>
    <message>
        <source>Main video</source>
        <translation>主视频</translation>
    </message>
    <message>
        <source>All video</source>
        <translation>全部视频</translation>
    </message>
    <message>
        <source>Turn off all open videos before round tour</source>
        <translation>轮巡前关闭所有已打开的视频</translation>
    </message>
    <message>
        <source>Start round tour</source>
        <translation>开始轮巡</translation>
    </message>
    <message>
        <source>UI error!</source>
        <translation>界面错误！</translation>
    </message>
    <message>
        <source>Video round tour window count cannot be empty!</source>
        <translation>视频轮巡窗口数不能为空！</translation>
    </message>
    <message>
        <source>There&apos;s not enough video for the round tour!</source>
        <translation>没有足够的视频进行轮巡！</translation>
    </message>
    <message>
        <source>Waiting room</source>
        <translation>等候室</translation>
    </message>
    <message>
        <source>The current conference room has been locked and the administrator has been informed. Please wait for the administrator to handle.</source>
        <translation>当前会议室已锁定，已通知管理员，请等待管理员处理。</translation>
    </message>
    <message>
        <source>Waiting time:</source>
        <translation>等候时间：</translation>
    </message>
    <message>
        <source>Audio and video test</source>
        <translation>音视频测试</translation>
    </message>
    <message>
        <source>Sytem message</source>
        <translation>系统消息</translation>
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
        <translation>管理员已将您移出等候室。</translation>
    </message>
    <message>
        <source>System message:(%1)</source>
        <translation>系统消息：（%1）</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <translation>我的设备</translation>
    </message>
    <message>
        <source>Cancel_speak</source>
        <translation>取消发言</translation>
    </message>
    <message>
        <source>Cancel speak</source>
        <translation>取消发言</translation>
    </message>
    <message>
        <source>Apply_speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Apply speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Cancel_keynote</source>
        <translation>取消主讲</translation>
    </message>
    <message>
        <source>Cancel keynote speaker</source>
        <translation>取消主讲人</translation>
    </message>
    <message>
        <source>Apply_keynote</source>
        <translation>申请主讲</translation>
    </message>
    <message>
        <source>Apply keynote speaker</source>
        <translation>申请主讲人</translation>
    </message>
    <message>
        <source>Cancel_share</source>
        <translation>取消共享</translation>
    </message>
    <message>
        <source>Cancel share video</source>
        <translation>取消共享视频</translation>
    </message>
    <message>
        <source>Share_video</source>
        <translation>共享视频</translation>
    </message>
    <message>
        <source>Share video</source>
        <translation>共享视频</translation>
    </message>
    <message>
        <source>Stop_record</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Stop conference record</source>
        <translation>停止会议录制</translation>
    </message>
    <message>
        <source>Conf_record</source>
        <translation>会议录制</translation>
    </message>
    <message>
        <source>Start conference record</source>
        <translation>开始会议录制</translation>
    </message>
    <message>
        <source>You are set to speak by the administrator.</source>
        <translation>管理员已允许您发言。</translation>
    </message>
    <message>
        <source>Administrator rejected your application for speaking.</source>
        <translation>管理员拒绝了您的发言申请。</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to speak.</source>
        <translation>管理员取消了您的发言权。</translation>
    </message>
    <message>
        <source>Apply keynote speaker failure! %1(Error code %2)</source>
        <translation>申请主讲人失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel keynote speaker failure! %1(Error code %2)</source>
        <translation>取消主讲人失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>You are set to keynote speaker by the administrator.</source>
        <translation>管理员已将您设为主讲人。</translation>
    </message>
    <message>
        <source>Administrator rejected your application for keynote speaker.</source>
        <translation>管理员拒绝了您的主讲人申请。</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to keynote speaker.</source>
        <translation>管理员取消了您的主讲人权限。</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>Video screen</source>
        <translation>视频画面</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>媒体播放器</translation>
    </message>
    <message>
        <source>File share</source>
        <translation>文件共享</translation>
    </message>
    <message>
        <source>Screen share</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Conference record</source>
        <translation>会议录制</translation>
    </message>
    <message>
        <source>Exit group</source>
        <translation>退出分组</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exit discussion group</source>
        <translation>退出讨论组</translation>
    </message>
    <message>
        <source>You have been authorized to operate data.</source>
        <translation>您已获得数据操作权限。</translation>
    </message>
    <message>
        <source>You have been cancelled data operation permission.</source>
        <translation>您的数据操作权限已被取消。</translation>
    </message>
    <message>
        <source>Administrator shared your video.</source>
        <translation>管理员共享了您的视频。</translation>
    </message>
    <message>
        <source>Administrator forbids your video.</source>
        <translation>管理员禁止了您的视频。</translation>
    </message>
    <message>
        <source>Authorization screen share failure! %1(Error code %2)</source>
        <translation>授权屏幕共享失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization screen share failure! %1(Error code %2)</source>
        <translation>取消授权屏幕共享失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>The administrator canceled your screen sharing.</source>
        <translation>管理员取消了您的屏幕共享。</translation>
    </message>
    <message>
        <source>The hot key %1 for %2 could not be registered.</source>
        <translation>无法注册“%2”的热键 %1。</translation>
    </message>
    <message>
        <source>You have entered the main venue.</source>
        <translation>您已进入主会场。</translation>
    </message>
    <message>
        <source>You have entered the group discussion.</source>
        <translation>您已进入分组讨论。</translation>
    </message>
    <message>
        <source>Are you sure you want to exit the conference room?</source>
        <translation>确定要退出会议室吗？</translation>
    </message>
    <message>
        <source>You can choose to return to the main venue or exit the meeting room.</source>
        <translation>您可以选择返回主会场或退出会议室。</translation>
    </message>
    <message>
        <source>Return venue</source>
        <translation>返回主会场</translation>
    </message>
    <message>
        <source>The discussion group is not over yet. Do you want to exit the conference room?</source>
        <translation>分组讨论尚未结束，是否退出会议室？</translation>
    </message>
    <message>
        <source>The current meeting will end in %1 minutes %2 seconds!</source>
        <translation>当前会议将在 %1 分 %2 秒后结束！</translation>
    </message>
    <message>
        <source>The current meeting has ended.</source>
        <translation>当前会议已结束。</translation>
    </message>
    <message>
        <source>Are you sure you want to kick (%1) out of the conference?</source>
        <translation>确定要将（%1）请出会议吗？</translation>
    </message>
    <message>
        <source>Kickout account failure! %1(Error code %2)</source>
        <translation>请出账号失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>%1 is not available in this version.</source>
        <translation>此版本不提供%1。</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Start server recording.</source>
        <translation>开始服务器录制。</translation>
    </message>
    <message>
        <source>Stop server recording.</source>
        <translation>停止服务器录制。</translation>
    </message>
    <message>
        <source>Enter the meeting failed! %1(Error code %2)</source>
        <translation>进入会议失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>The meeting has been locked, waiting for administrator approval.</source>
        <translation>会议已锁定，正在等待管理员批准。</translation>
    </message>
    <message>
        <source>The current meeting has been deleted.</source>
        <translation>当前会议已被删除。</translation>
    </message>
    <message>
        <source>Authorization speak failure! %1(Error code %2)</source>
        <translation>授权发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization speak failure! %1(Error code %2)</source>
        <translation>取消授权发言失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Authorization data operate failure! %1(Error code %2)</source>
        <translation>授权数据操作失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Cancel authorization data operate failure! %1(Error code %2)</source>
        <translation>取消授权数据操作失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Apply temp administrator succsessful!</source>
        <translation>申请临时管理员成功！</translation>
    </message>
    <message>
        <source>%1 has been successfully invited out of the conference room by you!</source>
        <translation>您已成功将 %1 请出会议室！</translation>
    </message>
    <message>
        <source>End conference room failure! %1(Error code %2)</source>
        <translation>结束会议室失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Clearance successfully!</source>
        <translation>清场成功！</translation>
    </message>
    <message>
        <source>You have been invited out of the meeting by the administrator.</source>
        <translation>管理员已将您请出会议。</translation>
    </message>
    <message>
        <source>About to quit the meeting! %1(Error code %2)</source>
        <translation>即将退出会议！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Only default participants are allowed to enter the current conference room.</source>
        <translation>当前会议室只允许默认参会人进入。</translation>
    </message>
    <message>
        <source>Sign in failure! %1(Error code %2)</source>
        <translation>签到失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Sign in successful!</source>
        <translation>签到成功！</translation>
    </message>
    <message>
        <source>The recording server is valid.</source>
        <translation>录制服务器可用。</translation>
    </message>
    <message>
        <source>The recording server is invalid.</source>
        <translation>录制服务器不可用。</translation>
    </message>
    <message>
        <source>The administrator mutes your microphone.</source>
        <translation>管理员关闭了您的麦克风。</translation>
    </message>
    <message>
        <source>The administrator turned on your microphone.</source>
        <translation>管理员打开了您的麦克风。</translation>
    </message>
    <message>
        <source>The administrator mutes your speakers.</source>
        <translation>管理员关闭了您的扬声器。</translation>
    </message>
    <message>
        <source>The administrator turned on your speakers.</source>
        <translation>管理员打开了您的扬声器。</translation>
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
        <translation>还原</translation>
    </message>
    <message>
        <source>Switch layout</source>
        <translation>切换布局</translation>
    </message>
    <message>
        <source>The current conference room is locked</source>
        <translation>当前会议室已锁定</translation>
    </message>
    <message>
        <source>Meeting time</source>
        <translation>会议时长</translation>
    </message>
    <message>
        <source>Auto hide</source>
        <translation>自动隐藏</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Hide video panel</source>
        <translation>隐藏视频面板</translation>
    </message>
    <message>
        <source>Hide right panel</source>
        <translation>隐藏右侧面板</translation>
    </message>
    <message>
        <source>Exit fullscreen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Show video panel</source>
        <translation>显示视频面板</translation>
    </message>
    <message>
        <source>Show right panel</source>
        <translation>显示右侧面板</translation>
    </message>
    <message>
        <source>Countdown to the end of the meeting: %1</source>
        <translation>距会议结束：%1</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Search participants</source>
        <translation>搜索参会人</translation>
    </message>
    <message>
        <source>No relevant participants found</source>
        <translation>未找到相关参会人</translation>
    </message>
    <message>
        <source>Speak seats</source>
        <translation>发言席</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Speak seats(%1)</source>
        <translation>发言席(%1)</translation>
    </message>
    <message>
        <source>You are disconnected from the conference network connection and are reconnecting...</source>
        <translation>您与会议网络的连接已断开，正在重新连接……</translation>
    </message>
    <message>
        <source>Failed to open video.</source>
        <translation>打开视频失败。</translation>
    </message>
    <message>
        <source>The video window does not exist.</source>
        <translation>视频窗口不存在。</translation>
    </message>
    <message>
        <source>The video window already exists.</source>
        <translation>视频窗口已存在。</translation>
    </message>
    <message>
        <source>The video cannot be displayed in current split mode.</source>
        <translation>当前分屏模式下无法显示该视频。</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Show sharer video only</source>
        <translation>仅显示共享者视频</translation>
    </message>
    <message>
        <source>Video screenshot failure! %1(Error code %2)</source>
        <translation>视频截图失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Video screenshot send to whiteboard failure! %1(Error code %2)</source>
        <translation>视频截图发送到白板失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Speaker authority</source>
        <translation>发言权限</translation>
    </message>
    <message>
        <source>Keynote speaker authority</source>
        <translation>主讲人权限</translation>
    </message>
    <message>
        <source>Temporary administrator</source>
        <translation>临时管理员</translation>
    </message>
    <message>
        <source>Kickout</source>
        <translation>请出会议</translation>
    </message>
    <message>
        <source>Remote setting</source>
        <translation>远程设置</translation>
    </message>
    <message>
        <source>Remote monitor</source>
        <translation>远程监控</translation>
    </message>
    <message>
        <source>Loudspeaker mute</source>
        <translation>扬声器静音</translation>
    </message>
    <message>
        <source>Microphone mute</source>
        <translation>麦克风静音</translation>
    </message>
    <message>
        <source>Video window</source>
        <translation>视频窗口</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>弹出</translation>
    </message>
    <message>
        <source>Rotate and mirror</source>
        <translation>旋转与镜像</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Video text</source>
        <translation>视频文字</translation>
    </message>
    <message>
        <source>Video filling mode</source>
        <translation>视频填充模式</translation>
    </message>
    <message>
        <source>Disable remote preview</source>
        <translation>禁止远程预览</translation>
    </message>
    <message>
        <source>Prohibit</source>
        <translation>禁止</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Switch video device</source>
        <translation>切换视频设备</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Screenshot saved to file</source>
        <translation>截图保存到文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Screenshot sent to whiteboard</source>
        <translation>截图发送到白板</translation>
    </message>
    <message>
        <source>Prohibit remote preview video failure! %1(Error code %2)</source>
        <translation>禁止远程预览视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Allow remote preview video failure! %1(Error code %2)</source>
        <translation>允许远程预览视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Set video text type failure! %1(Error code %2)</source>
        <translation>设置视频文字类型失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Set to current device</source>
        <translation>设为当前设备</translation>
    </message>
    <message>
        <source>Remove device</source>
        <translation>移除设备</translation>
    </message>
    <message>
        <source>Set current audio output device failure! %1(Error code %2)</source>
        <translation>设置当前音频输出设备失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Set current audio input device failure! %1(Error code %2)</source>
        <translation>设置当前音频输入设备失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Web camera (%1) open failure! %2(Error code %3)</source>
        <translation>网络摄像头(%1)打开失败！%2(错误码 %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) open failure! %2(Error code %3)</source>
        <translation>网络流媒体(%1)打开失败！%2(错误码 %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) stoped</source>
        <translation>网络流媒体(%1)已停止</translation>
    </message>
    <message>
        <source>Local device</source>
        <translation>本地设备</translation>
    </message>
    <message>
        <source>External device</source>
        <translation>外部设备</translation>
    </message>
    <message>
        <source>Audio output device</source>
        <translation>音频输出设备</translation>
    </message>
    <message>
        <source>Audio input device</source>
        <translation>音频输入设备</translation>
    </message>
    <message>
        <source>Video device</source>
        <translation>视频设备</translation>
    </message>
    <message>
        <source>Web camera</source>
        <translation>网络摄像头</translation>
    </message>
    <message>
        <source>Network streaming media</source>
        <translation>网络流媒体</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>虚拟摄像头</translation>
    </message>
    <message>
        <source>Device properties</source>
        <translation>设备属性</translation>
    </message>
    <message>
        <source>Enable device</source>
        <translation>启用设备</translation>
    </message>
    <message>
        <source>Set main video device</source>
        <translation>设为主视频设备</translation>
    </message>
    <message>
        <source>Device rename</source>
        <translation>设备重命名</translation>
    </message>
    <message>
        <source>Video display name</source>
        <translation>视频显示名称</translation>
    </message>
    <message>
        <source>Disable device</source>
        <translation>禁用设备</translation>
    </message>
    <message>
        <source>Open automatically after enter the room</source>
        <translation>进入会议室后自动打开</translation>
    </message>
    <message>
        <source>Disable audio</source>
        <translation>禁用音频</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>断开设备</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>连接设备</translation>
    </message>
    <message>
        <source>Switch main video device failure! %1(Error code %2)</source>
        <translation>切换主视频设备失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Disable remote preview video failure! %1(Error code %2)</source>
        <translation>禁止远程预览视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Disable video failure! %1(Error code %2)</source>
        <translation>禁用视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Enable video failure! %1(Error code %2)</source>
        <translation>启用视频失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Add web camera</source>
        <translation>添加网络摄像头</translation>
    </message>
    <message>
        <source>Add network streaming</source>
        <translation>添加网络流媒体</translation>
    </message>
    <message>
        <source>Add virtual file camera</source>
        <translation>添加虚拟文件摄像头</translation>
    </message>
    <message>
        <source>Stereo mixer</source>
        <translation>立体声混音</translation>
    </message>
    <message>
        <source>Remove stereo mixer</source>
        <translation>移除立体声混音</translation>
    </message>
    <message>
        <source>Add stereo mixer</source>
        <translation>添加立体声混音</translation>
    </message>
    <message>
        <source>You can rename the device.</source>
        <translation>您可以重命名该设备。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Input device name</source>
        <translation>输入设备名称</translation>
    </message>
    <message>
        <source>Please input device name:</source>
        <translation>请输入设备名称：</translation>
    </message>
    <message>
        <source>Video device name cannot be empty!</source>
        <translation>视频设备名称不能为空！</translation>
    </message>
    <message>
        <source>Change video device name failure! %1(Error code %2)</source>
        <translation>修改视频设备名称失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Input video display name</source>
        <translation>输入视频显示名称</translation>
    </message>
    <message>
        <source>Please input video display name:</source>
        <translation>请输入视频显示名称：</translation>
    </message>
    <message>
        <source>Video display name cannot be empty!</source>
        <translation>视频显示名称不能为空！</translation>
    </message>
    <message>
        <source>Change video display name failure! %1(Error code %2)</source>
        <translation>修改视频显示名称失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Default_name</source>
        <translation>默认名称</translation>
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
        <translation>视频设备设置</translation>
    </message>
    <message>
        <source>Video mirror y</source>
        <translation>视频Y轴镜像</translation>
    </message>
    <message>
        <source>Video rotate</source>
        <translation>视频旋转</translation>
    </message>
    <message>
        <source>Local video resolution:</source>
        <translation>本地视频分辨率：</translation>
    </message>
    <message>
        <source>Remote video resolution:</source>
        <translation>远程视频分辨率：</translation>
    </message>
    <message>
        <source>Remote video fps:</source>
        <translation>远程视频帧率：</translation>
    </message>
    <message>
        <source>Remote video quality:</source>
        <translation>远程视频质量：</translation>
    </message>
    <message>
        <source>Open Audio</source>
        <translation>打开音频</translation>
    </message>
    <message>
        <source>%1 Fps</source>
        <translation>%1 帧/秒</translation>
    </message>
    <message>
        <source>Change video format failure! %1(Error code %2)</source>
        <translation>修改视频格式失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change video remote resolution failure! %1(Error code %2)</source>
        <translation>修改远程视频分辨率失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change video remote fps failure! %1(Error code %2)</source>
        <translation>修改远程视频帧率失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change video remote qp failure! %1(Error code %2)</source>
        <translation>修改远程视频质量失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change audio volume failure! %1(Error code %2)</source>
        <translation>修改音量失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change video mirror y failure! %1(Error code %2)</source>
        <translation>修改视频Y轴镜像失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change video rotate failure! %1(Error code %2)</source>
        <translation>修改视频旋转失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>移动到</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>新建分组</translation>
    </message>
    <message>
        <source>Start group discussion</source>
        <translation>开始分组讨论</translation>
    </message>
    <message>
        <source>Stop group discussion</source>
        <translation>结束分组讨论</translation>
    </message>
    <message>
        <source>The discussion did not begin</source>
        <translation>讨论尚未开始</translation>
    </message>
    <message>
        <source>Discussion in progress</source>
        <translation>讨论进行中</translation>
    </message>
    <message>
        <source>Stopping discussion</source>
        <translation>正在结束讨论</translation>
    </message>
    <message>
        <source>Get group discussion failure! %1(Error code %2)</source>
        <translation>获取分组讨论失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Start group discussion failure! %1(Error code %2)</source>
        <translation>开始分组讨论失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Stop group discussion failure! %1(Error code %2)</source>
        <translation>结束分组讨论失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>A maximum of %1 discussion groups can be created!</source>
        <translation>最多只能创建 %1 个讨论组！</translation>
    </message>
    <message>
        <source>Discussion group %1</source>
        <translation>讨论组 %1</translation>
    </message>
    <message>
        <source>Add discussion group</source>
        <translation>添加讨论组</translation>
    </message>
    <message>
        <source>Please input discussion group name.</source>
        <translation>请输入讨论组名称。</translation>
    </message>
    <message>
        <source>At least one discussion group is required.</source>
        <translation>至少需要一个讨论组。</translation>
    </message>
    <message>
        <source>Rename discussion group</source>
        <translation>重命名讨论组</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Do you want to delete this discussion group?<byte value="xd"/>
After deletion, users under the group will be restored to the unassigned list.</source>
        <translation>是否删除该讨论组？<byte value="xd"/>
删除后，该组下的用户将恢复到未分配列表。</translation>
    </message>
    <message>
        <source>Unassigned group</source>
        <translation>未分配</translation>
    </message>
    <message>
        <source>Main venue</source>
        <translation>主会场</translation>
    </message>
    <message>
        <source>Move account to group failure! %1(Error code %2)</source>
        <translation>移动账号到讨论组失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Do you want to join &quot;%1&quot;?</source>
        <translation>是否加入“%1”？</translation>
    </message>
    <message>
        <source>Join group discussion failure! %1(Error code %2)</source>
        <translation>加入分组讨论失败！%1（错误码 %2）</translation>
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
        <translation>分配账号</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重命名分组</translation>
    </message>
    <message>
        <source>Remove group</source>
        <translation>删除分组</translation>
    </message>
    <message>
        <source>Automatically move assigned users to discussion groups</source>
        <translation>自动将已分配的用户移入讨论组</translation>
    </message>
    <message>
        <source>Allow users to select their own discussion groups</source>
        <translation>允许用户自行选择讨论组</translation>
    </message>
    <message>
        <source>Allow users to return to the main venue at any time</source>
        <translation>允许用户随时返回主会场</translation>
    </message>
    <message>
        <source>Automatically end the discussion in</source>
        <translation>自动结束讨论，时长</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Returning to the main venue...</source>
        <translation>正在返回主会场……</translation>
    </message>
    <message>
        <source>Entering the group discussion...</source>
        <translation>正在进入分组讨论……</translation>
    </message>
    <message>
        <source>Enter group discussion failure! %1(Error code %2)</source>
        <translation>进入分组讨论失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Return main venue failure! %1(Error code %2)</source>
        <translation>返回主会场失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>The administrator moved you to main venue.</source>
        <translation>管理员已将您移至主会场。</translation>
    </message>
    <message>
        <source>The administrator moved you to discussion group.</source>
        <translation>管理员已将您移至讨论组。</translation>
    </message>
    <message>
        <source>Do you want to join the &quot;%1&quot; discussion group?</source>
        <translation>是否加入“%1”讨论组？</translation>
    </message>
    <message>
        <source>Join now</source>
        <translation>立即加入</translation>
    </message>
    <message>
        <source>Join later</source>
        <translation>稍后加入</translation>
    </message>
    <message>
        <source>The conference room is currently in group discussion.</source>
        <translation>会议室正在进行分组讨论。</translation>
    </message>
    <message>
        <source>The group discussion has ended and will automatically return to the main venue.</source>
        <translation>分组讨论已结束，将自动返回主会场。</translation>
    </message>
    <message>
        <source>Data operation authority</source>
        <translation>数据操作权限</translation>
    </message>
    <message>
        <source>Authorization screen share</source>
        <translation>授权屏幕共享</translation>
    </message>
    <message>
        <source>Microphone mute failure! %1(Error code %2)</source>
        <translation>麦克风静音失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Microphone open failure! %1(Error code %2)</source>
        <translation>打开麦克风失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Loudspeaker mute failure! %1(Error code %2)</source>
        <translation>扬声器静音失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Loudspeaker open failure! %1(Error code %2)</source>
        <translation>打开扬声器失败！%1（错误码 %2）</translation>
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
        <translation>会议权限</translation>
    </message>
    <message>
        <source>Management model</source>
        <translation>管理模式</translation>
    </message>
    <message>
        <source>Free speech</source>
        <translation>自由发言</translation>
    </message>
    <message>
        <source>Management speech</source>
        <translation>管理发言</translation>
    </message>
    <message>
        <source>All mute</source>
        <translation>全体静音</translation>
    </message>
    <message>
        <source>Preview video</source>
        <translation>预览视频</translation>
    </message>
    <message>
        <source>Speaker video</source>
        <translation>发言人视频</translation>
    </message>
    <message>
        <source>Administrator video</source>
        <translation>管理员视频</translation>
    </message>
    <message>
        <source>Disable all video</source>
        <translation>禁止所有视频</translation>
    </message>
    <message>
        <source>Conference recording</source>
        <translation>会议录制</translation>
    </message>
    <message>
        <source>Conference live</source>
        <translation>会议直播</translation>
    </message>
    <message>
        <source>Force meeting synchronization</source>
        <translation>强制会议同步</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>The user is offline.</source>
        <translation>该用户已离线。</translation>
    </message>
    <message>
        <source>Sort by nickname ascending</source>
        <translation>按昵称升序排列</translation>
    </message>
    <message>
        <source>Sort by nickname descending</source>
        <translation>按昵称降序排列</translation>
    </message>
    <message>
        <source>Automatically move to last after speaking</source>
        <translation>发言后自动移到最后</translation>
    </message>
    <message>
        <source>Automatically remove after speaking</source>
        <translation>发言后自动移除</translation>
    </message>
    <message>
        <source>Remain position after speaking</source>
        <translation>发言后保持位置</translation>
    </message>
    <message>
        <source>Automatically add apply speak user</source>
        <translation>自动添加申请发言用户</translation>
    </message>
    <message>
        <source>Automatically remove offline users</source>
        <translation>自动移除离线用户</translation>
    </message>
    <message>
        <source>Empty the speaking seats</source>
        <translation>清空发言席</translation>
    </message>
    <message>
        <source>Select account</source>
        <translation>选择账号</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>账号名称</translation>
    </message>
    <message>
        <source>Reject all</source>
        <translation>全部拒绝</translation>
    </message>
    <message>
        <source>Allow all</source>
        <translation>全部允许</translation>
    </message>
    <message>
        <source>Send text message failure! %1(Error code %2)</source>
        <translation>发送文字消息失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Audio basic setting</source>
        <translation>音频基本设置</translation>
    </message>
    <message>
        <source>Auto use new output audio device</source>
        <translation>自动使用新接入的音频输出设备</translation>
    </message>
    <message>
        <source>Auto use new input audio device</source>
        <translation>自动使用新接入的音频输入设备</translation>
    </message>
    <message>
        <source>Voice stimulation:</source>
        <translation>语音激励：</translation>
    </message>
    <message>
        <source>Audio advanced setting</source>
        <translation>音频高级设置</translation>
    </message>
    <message>
        <source>Audio codec mode:</source>
        <translation>音频编码方式：</translation>
    </message>
    <message>
        <source>Audio echo control</source>
        <translation>音频回声控制</translation>
    </message>
    <message>
        <source>Audio noise suppression</source>
        <translation>音频噪声抑制</translation>
    </message>
    <message>
        <source>Audio automatic gain control</source>
        <translation>音频自动增益控制</translation>
    </message>
    <message>
        <source>Audio voice activation detection</source>
        <translation>音频语音激活检测</translation>
    </message>
    <message>
        <source>High pass filter</source>
        <translation>高通滤波</translation>
    </message>
    <message>
        <source>Send comfortable noise</source>
        <translation>发送舒适噪声</translation>
    </message>
    <message>
        <source>Audio delay mode:</source>
        <translation>音频延时模式：</translation>
    </message>
    <message>
        <source>Audio io mode:</source>
        <translation>音频传输模式：</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Display in window %1</source>
        <translation>在窗口 %1 显示</translation>
    </message>
    <message>
        <source>Change codec mode failure! %1(Error code %2)</source>
        <translation>更改编码方式失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change delay mode failure! %1(Error code %2)</source>
        <translation>更改延时模式失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Change io mode failure! %1(Error code %2)</source>
        <translation>更改传输模式失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Self adaption</source>
        <translation>自适应</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>媒体播放</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>参会人</translation>
    </message>
    <message>
        <source>Last setting</source>
        <translation>上次设置</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Normal window</source>
        <translation>普通窗口</translation>
    </message>
    <message>
        <source>Maximize window</source>
        <translation>最大化窗口</translation>
    </message>
    <message>
        <source>Full screen window</source>
        <translation>全屏窗口</translation>
    </message>
    <message>
        <source>Auto preview owner video:</source>
        <translation>自动预览自己的视频：</translation>
    </message>
    <message>
        <source>Auto preview speaker video:</source>
        <translation>自动预览发言人视频：</translation>
    </message>
    <message>
        <source>Auto close speaker video:</source>
        <translation>自动关闭发言人视频：</translation>
    </message>
    <message>
        <source>Open hot key</source>
        <translation>启用热键</translation>
    </message>
    <message>
        <source>This key is already taken by another program or hot key.</source>
        <translation>该按键已被其他程序或热键占用。</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>不使用</translation>
    </message>
    <message>
        <source>Program hotkey</source>
        <translation>程序热键</translation>
    </message>
    <message>
        <source>Global hotkey</source>
        <translation>全局热键</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before live</source>
        <translation>直播前弹出设置对话框</translation>
    </message>
    <message>
        <source>Mix live broadcast</source>
        <translation>合成直播</translation>
    </message>
    <message>
        <source>Screen live broadcast</source>
        <translation>屏幕直播</translation>
    </message>
    <message>
        <source>Live address:</source>
        <translation>直播地址：</translation>
    </message>
    <message>
        <source>Live code:</source>
        <translation>直播码：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Prohibit live broadcast of its own program interface(Multi display not supported)</source>
        <translation>禁止直播本程序界面(不支持多显示器)</translation>
    </message>
    <message>
        <source>The current video source is in use and cannot be set.</source>
        <translation>当前视频源正在使用，无法设置。</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before recording</source>
        <translation>录制前弹出设置对话框</translation>
    </message>
    <message>
        <source>Record format:</source>
        <translation>录制格式：</translation>
    </message>
    <message>
        <source>Mix record</source>
        <translation>合成录制</translation>
    </message>
    <message>
        <source>Screen record</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>Prohibit recording of its own program interface(Multi display not supported)</source>
        <translation>禁止录制本程序界面(不支持多显示器)</translation>
    </message>
    <message>
        <source>Record storage setting</source>
        <translation>录制存储设置</translation>
    </message>
    <message>
        <source>Auto split record file</source>
        <translation>自动分割录制文件</translation>
    </message>
    <message>
        <source>Split by time</source>
        <translation>按时间分割</translation>
    </message>
    <message>
        <source>Single file time:</source>
        <translation>单个文件时长：</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Split by size</source>
        <translation>按大小分割</translation>
    </message>
    <message>
        <source>Single file size:</source>
        <translation>单个文件大小：</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Record save path:</source>
        <translation>录制保存路径：</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Basic setting</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Screen capture fps:</source>
        <translation>屏幕采集帧率：</translation>
    </message>
    <message>
        <source>Encode quality:</source>
        <translation>编码质量：</translation>
    </message>
    <message>
        <source>Share computer sound while sharing</source>
        <translation>共享时共享电脑声音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>共享时禁止共享本程序界面(不支持多显示器)</translation>
    </message>
    <message>
        <source>Automatically watch other people share</source>
        <translation>自动观看他人的共享</translation>
    </message>
    <message>
        <source>Screen annotation path:</source>
        <translation>屏幕标注路径：</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Hot key</source>
        <translation>热键</translation>
    </message>
    <message>
        <source>Hide advanced setting</source>
        <translation>隐藏高级设置</translation>
    </message>
    <message>
        <source>Display advanced setting</source>
        <translation>显示高级设置</translation>
    </message>
    <message>
        <source>Video text setting</source>
        <translation>视频文字设置</translation>
    </message>
    <message>
        <source>Text display:</source>
        <translation>文字显示：</translation>
    </message>
    <message>
        <source>Text position:</source>
        <translation>文字位置：</translation>
    </message>
    <message>
        <source>Other setting</source>
        <translation>其他设置</translation>
    </message>
    <message>
        <source>Display volume bar on video window</source>
        <translation>在视频窗口上显示音量条</translation>
    </message>
    <message>
        <source>Video filling mode:</source>
        <translation>视频填充模式：</translation>
    </message>
    <message>
        <source>Mixed screen video source setting</source>
        <translation>合成画面视频源设置</translation>
    </message>
    <message>
        <source>Video resolution:</source>
        <translation>视频分辨率：</translation>
    </message>
    <message>
        <source>Video fps:</source>
        <translation>视频帧率：</translation>
    </message>
    <message>
        <source>Video quality:</source>
        <translation>视频质量：</translation>
    </message>
    <message>
        <source>Video layout:</source>
        <translation>视频布局：</translation>
    </message>
    <message>
        <source>Audio sample rate:</source>
        <translation>音频采样率：</translation>
    </message>
    <message>
        <source>Audio channel:</source>
        <translation>音频声道：</translation>
    </message>
    <message>
        <source>Select users:</source>
        <translation>选择用户：</translation>
    </message>
    <message>
        <source>Desktop video source settings</source>
        <translation>桌面视频源设置</translation>
    </message>
    <message>
        <source>Video zoom:</source>
        <translation>视频缩放：</translation>
    </message>
    <message>
        <source>Capture computer sound at the same time</source>
        <translation>同时采集电脑声音</translation>
    </message>
    <message>
        <source>Video snapshot path:</source>
        <translation>视频快照路径：</translation>
    </message>
    <message>
        <source>Video advanced setting</source>
        <translation>视频高级设置</translation>
    </message>
    <message>
        <source>Anti jitter rendering</source>
        <translation>防抖动渲染</translation>
    </message>
    <message>
        <source>Preview activation detection</source>
        <translation>预览激活检测</translation>
    </message>
    <message>
        <source>Scalable video coding send</source>
        <translation>可分级视频编码发送</translation>
    </message>
    <message>
        <source>Scalable video coding receive:</source>
        <translation>可分级视频编码接收：</translation>
    </message>
    <message>
        <source>Coding control mode:</source>
        <translation>编码控制模式：</translation>
    </message>
    <message>
        <source>Quality scale:</source>
        <translation>质量比例：</translation>
    </message>
    <message>
        <source>Compatible acquisition card(need to restart client)</source>
        <translation>兼容采集卡(需重启客户端)</translation>
    </message>
    <message>
        <source>Display video information on video window</source>
        <translation>在视频窗口上显示视频信息</translation>
    </message>
    <message>
        <source>Set video text config failure! %1(Error code %2)</source>
        <translation>设置视频文字配置失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Init ui setting</source>
        <translation>启动界面设置</translation>
    </message>
    <message>
        <source>Default main layout:</source>
        <translation>默认主布局：</translation>
    </message>
    <message>
        <source>Default module:</source>
        <translation>默认模块：</translation>
    </message>
    <message>
        <source>Default video screen:</source>
        <translation>默认视频分屏：</translation>
    </message>
    <message>
        <source>Video container:</source>
        <translation>视频区域：</translation>
    </message>
    <message>
        <source>Right panel:</source>
        <translation>右侧面板：</translation>
    </message>
    <message>
        <source>Right panel default module:</source>
        <translation>右侧面板默认模块：</translation>
    </message>
    <message>
        <source>Window state:</source>
        <translation>窗口状态：</translation>
    </message>
    <message>
        <source>Init operate setting</source>
        <translation>启动操作设置</translation>
    </message>
    <message>
        <source>Auto apply speak</source>
        <translation>自动申请发言</translation>
    </message>
    <message>
        <source>Auto share video</source>
        <translation>自动共享视频</translation>
    </message>
    <message>
        <source>The conference room is currently voting.</source>
        <translation>会议室正在投票。</translation>
    </message>
    <message>
        <source>View now</source>
        <translation>立即查看</translation>
    </message>
    <message>
        <source>Vote topic</source>
        <translation>投票主题</translation>
    </message>
    <message>
        <source>Please enter a topic</source>
        <translation>请输入主题</translation>
    </message>
    <message>
        <source>Topic description</source>
        <translation>主题描述</translation>
    </message>
    <message>
        <source>Please enter a description (optional)</source>
        <translation>请输入描述（选填）</translation>
    </message>
    <message>
        <source>Vote options</source>
        <translation>投票选项</translation>
    </message>
    <message>
        <source>+ Add option</source>
        <translation>+ 添加选项</translation>
    </message>
    <message>
        <source>Option type</source>
        <translation>选项类型</translation>
    </message>
    <message>
        <source>Single choice</source>
        <translation>单选</translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation>多选</translation>
    </message>
    <message>
        <source>Maximum optional quantity:</source>
        <translation>最多可选数量：</translation>
    </message>
    <message>
        <source>Anonymous vote</source>
        <translation>匿名投票</translation>
    </message>
    <message>
        <source>Voting topic cannot be empty!</source>
        <translation>投票主题不能为空！</translation>
    </message>
    <message>
        <source>There are at least two voting options!</source>
        <translation>至少需要两个投票选项！</translation>
    </message>
    <message>
        <source>Create vote failure! %1(Error code %2)</source>
        <translation>创建投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Modify vote successfully.</source>
        <translation>修改投票成功。</translation>
    </message>
    <message>
        <source>Modify vote failure! %1(Error code %2)</source>
        <translation>修改投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Do you want to start voting?</source>
        <translation>是否开始投票？</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the vote?</source>
        <translation>确定要删除该投票吗？</translation>
    </message>
    <message>
        <source>Start voting failure! %1(Error code %2)</source>
        <translation>开始投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Delete vote failure! %1(Error code %2)</source>
        <translation>删除投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Back to list</source>
        <translation>返回列表</translation>
    </message>
    <message>
        <source>New vote</source>
        <translation>新建投票</translation>
    </message>
    <message>
        <source>Start vote</source>
        <translation>开始投票</translation>
    </message>
    <message>
        <source>Stop vote</source>
        <translation>结束投票</translation>
    </message>
    <message>
        <source>Publish result</source>
        <translation>公布结果</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Create vote successfully.</source>
        <translation>创建投票成功。</translation>
    </message>
    <message>
        <source>Stop voting failure! %1(Error code %2)</source>
        <translation>结束投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Publish voting results failure! %1(Error code %2)</source>
        <translation>公布投票结果失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Submit vote failure! %1(Error code %2)</source>
        <translation>提交投票失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Vote submitted successfully.</source>
        <translation>投票提交成功。</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Who voted for this option(%1)</source>
        <translation>投此选项的人（%1）</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>选项 %1</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Voters: %1, votes: %2</source>
        <translation>投票人数：%1，票数：%2</translation>
    </message>
    <message>
        <source>Multiple choice, up to %1</source>
        <translation>多选，最多 %1 项</translation>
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
        <translation>您还没有选择任何选项！</translation>
    </message>
    <message>
        <source>Your selection exceeds the maximum number allowed!</source>
        <translation>您的选择超过了允许的最大数量！</translation>
    </message>
    <message>
        <source>Do you want to stop voting?</source>
        <translation>是否结束投票？</translation>
    </message>
    <message>
        <source>Do you want to publish voting results?</source>
        <translation>是否公布投票结果？</translation>
    </message>
    <message>
        <source>Voter</source>
        <translation>投票人</translation>
    </message>
    <message>
        <source>Voting time</source>
        <translation>投票时间</translation>
    </message>
    <message>
        <source>Voting result</source>
        <translation>投票结果</translation>
    </message>
    <message>
        <source>Export file</source>
        <translation>导出文件</translation>
    </message>
    <message>
        <source>Excel file(*.xlsx)</source>
        <translation>Excel 文件(*.xlsx)</translation>
    </message>
    <message>
        <source>Export voting result failed!</source>
        <translation>导出投票结果失败！</translation>
    </message>
    <message>
        <source>The current meeting is being signed in.</source>
        <translation>当前会议正在签到。</translation>
    </message>
    <message>
        <source>Sign in failed! %1(Error code %2)</source>
        <translation>签到失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Sign in result</source>
        <translation>签到结果</translation>
    </message>
    <message>
        <source>Sign in state</source>
        <translation>签到状态</translation>
    </message>
    <message>
        <source>Sign in time</source>
        <translation>签到时间</translation>
    </message>
    <message>
        <source>Export sign in result failed!</source>
        <translation>导出签到结果失败！</translation>
    </message>
    <message>
        <source>Roll call result</source>
        <translation>点名结果</translation>
    </message>
    <message>
        <source>Roll call state</source>
        <translation>点名状态</translation>
    </message>
    <message>
        <source>Roll call time</source>
        <translation>点名时间</translation>
    </message>
    <message>
        <source>Export roll call result failed!</source>
        <translation>导出点名结果失败！</translation>
    </message>
    <message>
        <source>Html file(*.html);;Text file(*.txt)</source>
        <translation>网页文件(*.html);;文本文件(*.txt)</translation>
    </message>
    <message>
        <source>%1-%2-%3 %4:%5:%6</source>
        <translation>%1-%2-%3 %4:%5:%6</translation>
    </message>
    <message>
        <source>Conference time: %1</source>
        <translation>会议时间：%1</translation>
    </message>
    <message>
        <source>Already sign in</source>
        <translation>已签到</translation>
    </message>
    <message>
        <source>Number of participants

%1</source>
        <translation>参会人数

%1</translation>
    </message>
    <message>
        <source>Actual number of sign in

%1</source>
        <translation>实际签到人数

%1</translation>
    </message>
    <message>
        <source>Number of not sign in

%1</source>
        <translation>未签到人数

%1</translation>
    </message>
    <message>
        <source>Sign in rate

%1%</source>
        <translation>签到率

%1%</translation>
    </message>
    <message>
        <source>Sign in not started</source>
        <translation>签到未开始</translation>
    </message>
    <message>
        <source>Sign in has ended</source>
        <translation>签到已结束</translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation>正在签到</translation>
    </message>
    <message>
        <source>Stop sign in</source>
        <translation>结束签到</translation>
    </message>
    <message>
        <source>Start sign in</source>
        <translation>开始签到</translation>
    </message>
    <message>
        <source>Start sign in failed! %1(Error code %2)</source>
        <translation>开始签到失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Stop sign in failed! %1(Error code %2)</source>
        <translation>结束签到失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Get sign in record failed! %1(Error code %2)</source>
        <translation>获取签到记录失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Conference subtitles</source>
        <translation>会议字幕</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of documents whiteboard can open.</source>
        <translation>超出白板可打开的最大文档数。</translation>
    </message>
    <message>
        <source>Exceeded the maximum document size that whiteboard can open.</source>
        <translation>超出白板可打开的最大文档大小。</translation>
    </message>
    <message>
        <source>Whiteboard false</source>
        <translation>白板失败</translation>
    </message>
    <message>
        <source>No whiteboard data operation authority</source>
        <translation>没有白板数据操作权限</translation>
    </message>
    <message>
        <source>Whiteboard network error</source>
        <translation>白板网络错误</translation>
    </message>
    <message>
        <source>Whiteboard locked</source>
        <translation>白板已锁定</translation>
    </message>
    <message>
        <source>Whiteboard conflict</source>
        <translation>白板冲突</translation>
    </message>
    <message>
        <source>Whiteboard file does not exist</source>
        <translation>白板文件不存在</translation>
    </message>
    <message>
        <source>Invalid whiteboard file</source>
        <translation>无效的白板文件</translation>
    </message>
    <message>
        <source>Whiteboard file already exists</source>
        <translation>白板文件已存在</translation>
    </message>
    <message>
        <source>Error in whiteboard analysis</source>
        <translation>白板解析出错</translation>
    </message>
    <message>
        <source>Whiteboard analysis not initialized</source>
        <translation>白板解析未初始化</translation>
    </message>
    <message>
        <source>Whiteboard analysis timeout</source>
        <translation>白板解析超时</translation>
    </message>
    <message>
        <source>Whiteboard analysis failed</source>
        <translation>白板解析失败</translation>
    </message>
    <message>
        <source>Office not detected</source>
        <translation>未检测到 Office</translation>
    </message>
    <message>
        <source>Office version too low</source>
        <translation>Office 版本过低</translation>
    </message>
    <message>
        <source>The document requires a password</source>
        <translation>该文档需要密码</translation>
    </message>
    <message>
        <source>Wrong document password</source>
        <translation>文档密码错误</translation>
    </message>
    <message>
        <source>Error loading virtual printer</source>
        <translation>加载虚拟打印机出错</translation>
    </message>
    <message>
        <source>The document is still being saved as pictures</source>
        <translation>文档仍在保存为图片</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>新建文档</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>打开文档</translation>
    </message>
    <message>
        <source>Whiteboard file(*.ewb);;Jpg file(*.jpg);;Png file(*.png)</source>
        <translation>白板文件(*.ewb);;Jpg 文件(*.jpg);;Png 文件(*.png)</translation>
    </message>
    <message>
        <source>Save document failed failure! %1(Error code %2)</source>
        <translation>保存文档失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Docment name cannot contain any of the following characters: \ /:*?&lt;&gt;|!</source>
        <translation>文档名称不能包含下列任何字符：\ /:*?&lt;&gt;|！</translation>
    </message>
    <message>
        <source>Rename document</source>
        <translation>重命名文档</translation>
    </message>
    <message>
        <source>Document name cannot be empty!</source>
        <translation>文档名称不能为空！</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Fit to width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Zoom out(Ctrl + Minus key)</source>
        <translation>缩小(Ctrl + 减号键)</translation>
    </message>
    <message>
        <source>Zoom in(Ctrl + Plus key)</source>
        <translation>放大(Ctrl + 加号键)</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Play the slide show</source>
        <translation>播放幻灯片</translation>
    </message>
    <message>
        <source>Next step of the slide show</source>
        <translation>幻灯片的下一步</translation>
    </message>
    <message>
        <source>Stop the slide show</source>
        <translation>停止播放幻灯片</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>标注</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf)</source>
        <translation>Adobe PDF 文件(*.pdf)</translation>
    </message>
    <message>
        <source>All supported files</source>
        <translation>所有支持的文件</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf);;Image file(*.bmp;*.jpg;*.jpeg;*.png);;Text file(*.txt);;Microsoft Word file(*.doc;*.dot;*.docx);;Microsoft Excel file(*.xls;*.xlsx);;Microsoft PowerPoint file(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG file(*.dwg);;Medical image file(*.dcm);;Whiteboard file(*.ewb);;All file(*)</source>
        <translation>Adobe PDF 文件(*.pdf);;图片文件(*.bmp;*.jpg;*.jpeg;*.png);;文本文件(*.txt);;Microsoft Word 文件(*.doc;*.dot;*.docx);;Microsoft Excel 文件(*.xls;*.xlsx);;Microsoft PowerPoint 文件(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG 文件(*.dwg);;医学影像文件(*.dcm);;白板文件(*.ewb);;所有文件(*)</translation>
    </message>
    <message>
        <source>Create new document failed failure! %1(Error code %2)</source>
        <translation>新建文档失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Open document failed failure! %1(Error code %2)</source>
        <translation>打开文档失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Electronic whiteboard</source>
        <translation>电子白板</translation>
    </message>
    <message>
        <source>There are currently documents under analysis!</source>
        <translation>当前有文档正在解析！</translation>
    </message>
    <message>
        <source>Document name:</source>
        <translation>文档名称：</translation>
    </message>
    <message>
        <source>Document size:</source>
        <translation>文档尺寸：</translation>
    </message>
    <message>
        <source>Document page number:</source>
        <translation>文档页数：</translation>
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
        <translation>文档页数必须大于 0！</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Document task</source>
        <translation>文档任务</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Do you want to remove the documents?</source>
        <translation>确定要关闭该文档吗？</translation>
    </message>
    <message>
        <source>%1 task</source>
        <translation>%1 个任务</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>保存中</translation>
    </message>
    <message>
        <source>Analyzing</source>
        <translation>解析中</translation>
    </message>
    <message>
        <source>Analysis document failure! %1(Error code %2)</source>
        <translation>解析文档失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Whiteboard task list</source>
        <translation>白板任务列表</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <source>Need password</source>
        <translation>需要密码</translation>
    </message>
    <message>
        <source>This document is password protected. Please enter a password.</source>
        <translation>该文档受密码保护，请输入密码。</translation>
    </message>
    <message>
        <source>Network streaming device</source>
        <translation>网络流设备</translation>
    </message>
    <message>
        <source>Stream name:</source>
        <translation>流名称：</translation>
    </message>
    <message>
        <source>Authentication account:</source>
        <translation>认证账号：</translation>
    </message>
    <message>
        <source>Authentication password:</source>
        <translation>认证密码：</translation>
    </message>
    <message>
        <source>Stream address:</source>
        <translation>流地址：</translation>
    </message>
    <message>
        <source>Automatically connect</source>
        <translation>自动连接</translation>
    </message>
    <message>
        <source>Low delay</source>
        <translation>低延迟</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Add device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Network streaming name cannot be empty!</source>
        <translation>网络流名称不能为空！</translation>
    </message>
    <message>
        <source>Network streaming address cannot be empty!</source>
        <translation>网络流地址不能为空！</translation>
    </message>
    <message>
        <source>Connect network streaming device failure!</source>
        <translation>连接网络流设备失败！</translation>
    </message>
    <message>
        <source>Connect network streaming device failure! %1(Error code %2)</source>
        <translation>连接网络流设备失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Failed to preview picture.</source>
        <translation>预览图片失败。</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Virtual file camera</source>
        <translation>虚拟文件摄像头</translation>
    </message>
    <message>
        <source>Camera name:</source>
        <translation>摄像头名称：</translation>
    </message>
    <message>
        <source>Read virtual camera device file failure!</source>
        <translation>读取虚拟摄像头设备文件失败！</translation>
    </message>
    <message>
        <source>Virtual camera name cannot be empty!</source>
        <translation>虚拟摄像头名称不能为空！</translation>
    </message>
    <message>
        <source>Please select virtual camera file!</source>
        <translation>请选择虚拟摄像头文件！</translation>
    </message>
    <message>
        <source>The picture file does not exist, please delete the device and add it again!</source>
        <translation>图片文件不存在，请删除该设备后重新添加！</translation>
    </message>
    <message>
        <source>Add virtual file camera device failure!</source>
        <translation>添加虚拟文件摄像头设备失败！</translation>
    </message>
    <message>
        <source>Web camera name:</source>
        <translation>网络摄像头名称：</translation>
    </message>
    <message>
        <source>Web camera address:</source>
        <translation>网络摄像头地址：</translation>
    </message>
    <message>
        <source>Web camera port:</source>
        <translation>网络摄像头端口：</translation>
    </message>
    <message>
        <source>Web camera name cannot be empty!</source>
        <translation>网络摄像头名称不能为空！</translation>
    </message>
    <message>
        <source>Web camera address cannot be empty!</source>
        <translation>网络摄像头地址不能为空！</translation>
    </message>
    <message>
        <source>Web camera port cannot be empty!</source>
        <translation>网络摄像头端口不能为空！</translation>
    </message>
    <message>
        <source>Get web camera info failure! %1(Error code %2)</source>
        <translation>获取网络摄像头信息失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>正在搜索...</translation>
    </message>
    <message>
        <source>No web camera was found.</source>
        <translation>未找到网络摄像头。</translation>
    </message>
    <message>
        <source>(PTZ)</source>
        <translation>（云台）</translation>
    </message>
    <message>
        <source>Web camera search failed! %1(Error code %2)</source>
        <translation>搜索网络摄像头失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Connect web camera device failure!</source>
        <translation>连接网络摄像头设备失败！</translation>
    </message>
    <message>
        <source>Connect web camera device failure! %1(Error code %2)</source>
        <translation>连接网络摄像头设备失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>PTZ setting</source>
        <translation>云台设置</translation>
    </message>
    <message>
        <source>No detectable COM interface!</source>
        <translation>未检测到 COM 接口！</translation>
    </message>
    <message>
        <source>PTZ protocol type:</source>
        <translation>云台协议类型：</translation>
    </message>
    <message>
        <source>PTZ com port:</source>
        <translation>云台串口：</translation>
    </message>
    <message>
        <source>PTZ baud rate:</source>
        <translation>云台波特率：</translation>
    </message>
    <message>
        <source>PTZ address bit:</source>
        <translation>云台地址位：</translation>
    </message>
    <message>
        <source>Hide PTZ setting</source>
        <translation>隐藏云台设置</translation>
    </message>
    <message>
        <source>Display PTZ setting</source>
        <translation>显示云台设置</translation>
    </message>
    <message>
        <source>Ptz control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Rename preset bit</source>
        <translation>重命名预置位</translation>
    </message>
    <message>
        <source>Default_preset</source>
        <translation>默认预置位</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Goto</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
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
        <translation>变焦速度</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>预置位 %1</translation>
    </message>
    <message>
        <source>Preset %1(%2)</source>
        <translation>预置位 %1(%2)</translation>
    </message>
    <message>
        <source>Get ptz preset info failure! %1(Error code %2)</source>
        <translation>获取云台预置位信息失败！%1(错误码 %2)</translation>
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
        <translation>尖锐：+%1</translation>
    </message>
    <message>
        <source>Start test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>Audio output device:</source>
        <translation>音频输出设备：</translation>
    </message>
    <message>
        <source>Volume output level:</source>
        <translation>输出音量级别：</translation>
    </message>
    <message>
        <source>Audio output volume:</source>
        <translation>音频输出音量：</translation>
    </message>
    <message>
        <source>Audio input device:</source>
        <translation>音频输入设备：</translation>
    </message>
    <message>
        <source>Volume input level:</source>
        <translation>输入音量级别：</translation>
    </message>
    <message>
        <source>Audio input volume:</source>
        <translation>音频输入音量：</translation>
    </message>
    <message>
        <source>Tone adjustment:</source>
        <translation>音调调节：</translation>
    </message>
    <message>
        <source>Video test</source>
        <translation>视频测试</translation>
    </message>
    <message>
        <source>Main video device:</source>
        <translation>主视频设备：</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>The current conference room has all the mute!</source>
        <translation>当前会议室已全体静音！</translation>
    </message>
    <message>
        <source>Start audio output device test failed! %1(Error code %2)</source>
        <translation>启动音频输出设备测试失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Stop test</source>
        <translation>停止测试</translation>
    </message>
    <message>
        <source>Start audio input device test failed! %1(Error code %2)</source>
        <translation>启动音频输入设备测试失败！%1（错误码 %2）</translation>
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
        <translation>延迟：</translation>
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
        <translation>顺序点名</translation>
    </message>
    <message>
        <source>Random roll call</source>
        <translation>随机点名</translation>
    </message>
    <message>
        <source>Voice roll call</source>
        <translation>语音点名</translation>
    </message>
    <message>
        <source>All stop speaking</source>
        <translation>全部停止发言</translation>
    </message>
    <message>
        <source>Roll call finish!</source>
        <translation>点名结束！</translation>
    </message>
    <message>
        <source>Actual number of roll call

%1</source>
        <translation>实际点名人数

%1</translation>
    </message>
    <message>
        <source>Number of not roll call

%1</source>
        <translation>未点名人数

%1</translation>
    </message>
    <message>
        <source>Roll call rate

%1%</source>
        <translation>点名率

%1%</translation>
    </message>
    <message>
        <source>Set conference subtitles failure! %1(Error code %2)</source>
        <translation>设置会议字幕失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Conference subtitles setting</source>
        <translation>会议字幕设置</translation>
    </message>
    <message>
        <source>Subtitle content:</source>
        <translation>字幕内容：</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>字号：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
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
        <translation>样式：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Enter from the right</source>
        <translation>从右侧进入</translation>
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
        <translation>开始</translation>
    </message>
    <message>
        <source>Fill color</source>
        <translation>填充颜色</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Single arrow</source>
        <translation>单箭头</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>双箭头</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Round rectangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>Rhombus</source>
        <translation>菱形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>置于顶层</translation>
    </message>
    <message>
        <source>Upward</source>
        <translation>上移一层</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移一层</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>置于底层</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>线条粗细</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>线条颜色</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>加粗</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Line style</source>
        <translation>线条样式</translation>
    </message>
    <message>
        <source>Fill style</source>
        <translation>填充样式</translation>
    </message>
    <message>
        <source>Text style</source>
        <translation>文字样式</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>叠放次序</translation>
    </message>
    <message>
        <source>Attribute dialog box pops up when you create a new whiteboard</source>
        <translation>新建白板时弹出属性对话框</translation>
    </message>
    <message>
        <source>Prompt confirmation when closing whiteboard</source>
        <translation>关闭白板时提示确认</translation>
    </message>
    <message>
        <source>Minimize the main window for screen capture</source>
        <translation>截图时最小化主窗口</translation>
    </message>
    <message>
        <source>Refuse scale synchronization</source>
        <translation>拒绝缩放同步</translation>
    </message>
    <message>
        <source>HandTool</source>
        <translation>抓手工具</translation>
    </message>
    <message>
        <source>Selector</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Fluorescent pen</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Graphical</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Insert picture</source>
        <translation>插入图片</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Clear current page</source>
        <translation>清空当前页</translation>
    </message>
    <message>
        <source>Bitmap file(*.bmp);;Jpg file(*.jpg;*.jpeg);;Png file(*.png);;Image file(*.bmp;*.jpg;*.jpeg;*.png)</source>
        <translation>位图文件(*.bmp);;Jpg文件(*.jpg;*.jpeg);;Png文件(*.png);;图片文件(*.bmp;*.jpg;*.jpeg;*.png)</translation>
    </message>
    <message>
        <source>Png file(*.png)</source>
        <translation>Png文件(*.png)</translation>
    </message>
    <message>
        <source>Insert image file failed failure!</source>
        <translation>插入图片文件失败！</translation>
    </message>
    <message>
        <source>Screenshot failed failure!</source>
        <translation>截图失败！</translation>
    </message>
    <message>
        <source>Drag to select, double-click or Enter to insert, Esc to cancel</source>
        <translation>拖动选择区域，双击或按 Enter 插入，按 Esc 取消</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>异常</translation>
    </message>
    <message>
        <source>Monitoring information (%1)</source>
        <translation>监控信息（%1）</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>Room id:</source>
        <translation>会议室号：</translation>
    </message>
    <message>
        <source>Room token:</source>
        <translation>会议室令牌：</translation>
    </message>
    <message>
        <source>Client type:</source>
        <translation>客户端类型：</translation>
    </message>
    <message>
        <source>Client os:</source>
        <translation>客户端系统：</translation>
    </message>
    <message>
        <source>Client version:</source>
        <translation>客户端版本：</translation>
    </message>
    <message>
        <source>Client netgate:</source>
        <translation>客户端网关：</translation>
    </message>
    <message>
        <source>Audio module</source>
        <translation>音频模块</translation>
    </message>
    <message>
        <source>Audio server address list:</source>
        <translation>音频服务器地址列表：</translation>
    </message>
    <message>
        <source>Currently connected server:</source>
        <translation>当前连接的服务器：</translation>
    </message>
    <message>
        <source>Channel connection status:</source>
        <translation>通道连接状态：</translation>
    </message>
    <message>
        <source>Channel connection type:</source>
        <translation>通道连接类型：</translation>
    </message>
    <message>
        <source>Current device name:</source>
        <translation>当前设备名称：</translation>
    </message>
    <message>
        <source>Speaking state:</source>
        <translation>发言状态：</translation>
    </message>
    <message>
        <source>Encoding type:</source>
        <translation>编码类型：</translation>
    </message>
    <message>
        <source>Encoding delay:</source>
        <translation>编码延迟：</translation>
    </message>
    <message>
        <source>Send state:</source>
        <translation>发送状态：</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>Receive fps</source>
        <translation>接收帧率</translation>
    </message>
    <message>
        <source>Receive rate</source>
        <translation>接收码率</translation>
    </message>
    <message>
        <source>Receive audio list:</source>
        <translation>接收音频列表：</translation>
    </message>
    <message>
        <source>Video module</source>
        <translation>视频模块</translation>
    </message>
    <message>
        <source>Video server address list:</source>
        <translation>视频服务器地址列表：</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>通道编号</translation>
    </message>
    <message>
        <source>Connect state</source>
        <translation>连接状态</translation>
    </message>
    <message>
        <source>Channel type</source>
        <translation>通道类型</translation>
    </message>
    <message>
        <source>Video channel list:</source>
        <translation>视频通道列表：</translation>
    </message>
    <message>
        <source>Previewed state</source>
        <translation>预览状态</translation>
    </message>
    <message>
        <source>Encode resolution</source>
        <translation>编码分辨率</translation>
    </message>
    <message>
        <source>Encode fps</source>
        <translation>编码帧率</translation>
    </message>
    <message>
        <source>Encode quality</source>
        <translation>编码质量</translation>
    </message>
    <message>
        <source>Send state</source>
        <translation>发送状态</translation>
    </message>
    <message>
        <source>Send channel</source>
        <translation>发送通道</translation>
    </message>
    <message>
        <source>Send fps</source>
        <translation>发送帧率</translation>
    </message>
    <message>
        <source>Send rate</source>
        <translation>发送码率</translation>
    </message>
    <message>
        <source>Send video list:</source>
        <translation>发送视频列表：</translation>
    </message>
    <message>
        <source>Receive state</source>
        <translation>接收状态</translation>
    </message>
    <message>
        <source>Receive channel</source>
        <translation>接收通道</translation>
    </message>
    <message>
        <source>Receive video list:</source>
        <translation>接收视频列表：</translation>
    </message>
    <message>
        <source>Whiteboard module</source>
        <translation>白板模块</translation>
    </message>
    <message>
        <source>Whiteboard server address list:</source>
        <translation>白板服务器地址列表：</translation>
    </message>
    <message>
        <source>Screen share module</source>
        <translation>屏幕共享模块</translation>
    </message>
    <message>
        <source>Screen share server address list:</source>
        <translation>屏幕共享服务器地址列表：</translation>
    </message>
    <message>
        <source>Get monitor info failed! %1(Error code %2)</source>
        <translation>获取监控信息失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Confernece client version:%1</source>
        <translation>会议客户端版本：%1</translation>
    </message>
    <message>
        <source>Already speak</source>
        <translation>已发言</translation>
    </message>
    <message>
        <source>Not speaking</source>
        <translation>未发言</translation>
    </message>
    <message>
        <source>Sending     Fps: %1     Rate: %2kbps</source>
        <translation>发送中     帧率：%1     码率：%2kbps</translation>
    </message>
    <message>
        <source>Unsent</source>
        <translation>未发送</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source>Previewed</source>
        <translation>已预览</translation>
    </message>
    <message>
        <source>No previewed</source>
        <translation>未预览</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>发送中</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>未发送</translation>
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
        <translation>切换服务器</translation>
    </message>
    <message>
        <source>Choose another server of the list to switch to</source>
        <translation>请在列表中选择另一台服务器再切换</translation>
    </message>
    <message>
        <source>The chosen server is the one in use</source>
        <translation>所选服务器正在使用中</translation>
    </message>
    <message>
        <source>Switch to the chosen server</source>
        <translation>切换到所选服务器</translation>
    </message>
    <message>
        <source>Audio server list</source>
        <translation>音频服务器列表</translation>
    </message>
    <message>
        <source>Video server list</source>
        <translation>视频服务器列表</translation>
    </message>
    <message>
        <source>Whiteboard server list</source>
        <translation>白板服务器列表</translation>
    </message>
    <message>
        <source>Screen share server list</source>
        <translation>屏幕共享服务器列表</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>服务器名称</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Server delay</source>
        <translation>服务器延迟</translation>
    </message>
    <message>
        <source>Packet loss rate</source>
        <translation>丢包率</translation>
    </message>
    <message>
        <source>Domain name</source>
        <translation>域名</translation>
    </message>
    <message>
        <source>Online number</source>
        <translation>在线人数</translation>
    </message>
    <message>
        <source>Maximum limit</source>
        <translation>最大限制</translation>
    </message>
    <message>
        <source>At least one live type needs to be selected.</source>
        <translation>至少需要选择一种直播类型。</translation>
    </message>
    <message>
        <source>Live address cannot be empty.</source>
        <translation>直播地址不能为空。</translation>
    </message>
    <message>
        <source>Live setting</source>
        <translation>直播设置</translation>
    </message>
    <message>
        <source>Recording setting</source>
        <translation>录制设置</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>At least one recording type needs to be selected.</source>
        <translation>至少需要选择一种录制类型。</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens:</source>
        <translation>请选择需要混屏的用户：</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens!</source>
        <translation>请选择需要混屏的用户！</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording:</source>
        <translation>请选择需要单点录制的用户：</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording!</source>
        <translation>请选择需要单点录制的用户！</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording:</source>
        <translation>请选择需要模块录制的用户：</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording!</source>
        <translation>请选择需要模块录制的用户！</translation>
    </message>
    <message>
        <source>Select user</source>
        <translation>选择用户</translation>
    </message>
    <message>
        <source>The administrator has turned on your screen sharing.</source>
        <translation>管理员开启了您的屏幕共享。</translation>
    </message>
    <message>
        <source>Start_task</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Pause_task</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Remove_task</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Open_task</source>
        <translation>打开</translation>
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
        <translation>没有足够的窗口显示屏幕共享！</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>播放列表</translation>
    </message>
    <message>
        <source>Media file(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;Audio file(*.mp3;*.wma);;Video file(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;All file(*)</source>
        <translation>媒体文件(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;音频文件(*.mp3;*.wma);;视频文件(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;所有文件(*)</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Open url</source>
        <translation>打开网址</translation>
    </message>
    <message>
        <source>Please input url</source>
        <translation>请输入网址</translation>
    </message>
    <message>
        <source>Support rtmp rtp rtsp http mms and other network protocols.
Separate multiple connections with semicolons(;)</source>
        <translation>支持 rtmp、rtp、rtsp、http、mms 等网络协议。
多个地址请用分号(;)隔开</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Playback quality</source>
        <translation>播放质量</translation>
    </message>
    <message>
        <source>Invalid playback path!</source>
        <translation>无效的播放路径！</translation>
    </message>
    <message>
        <source>Apply start media play failure! %1(Error code %2)</source>
        <translation>申请媒体播放失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Open media play failure! %1(Error code %2)</source>
        <translation>打开媒体失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Play media failure! %1(Error code %2)</source>
        <translation>播放媒体失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Jump play failed failure! %1(Error code %2)</source>
        <translation>跳转播放失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Change media play remote resolution failure! %1(Error code %2)</source>
        <translation>修改媒体播放发送分辨率失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Change media play remote quality failure! %1(Error code %2)</source>
        <translation>修改媒体播放发送质量失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Pause media failure! %1(Error code %2)</source>
        <translation>暂停媒体失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Start media play failure! %1(Error code %2)</source>
        <translation>开始媒体播放失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Single play</source>
        <translation>单个播放</translation>
    </message>
    <message>
        <source>Single cycle</source>
        <translation>单个循环</translation>
    </message>
    <message>
        <source>Order play</source>
        <translation>顺序播放</translation>
    </message>
    <message>
        <source>List loop</source>
        <translation>列表循环</translation>
    </message>
    <message>
        <source>Random play</source>
        <translation>随机播放</translation>
    </message>
    <message>
        <source>Ordinary picture quality</source>
        <translation>普通画质</translation>
    </message>
    <message>
        <source>Clear picture quality</source>
        <translation>清晰画质</translation>
    </message>
    <message>
        <source>Original picture quality</source>
        <translation>原始画质</translation>
    </message>
    <message>
        <source>Network speed priority</source>
        <translation>网速优先</translation>
    </message>
    <message>
        <source>Image quality priority</source>
        <translation>画质优先</translation>
    </message>
    <message>
        <source>Not enough playback window!</source>
        <translation>没有足够的播放窗口！</translation>
    </message>
    <message>
        <source>Audio device setting</source>
        <translation>音频设备设置</translation>
    </message>
    <message>
        <source>Audio remote setting failed! %1(Error code %2)</source>
        <translation>音频远程设置失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Get remote setting failed! %1(Error code %2)</source>
        <translation>获取远程设置失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Remote setting (%1)</source>
        <translation>远程设置 (%1)</translation>
    </message>
    <message>
        <source>Waiting for the participant&apos;s settings...</source>
        <translation>正在等待对方的设置……</translation>
    </message>
    <message>
        <source>The participant&apos;s client did not answer; its settings cannot be shown.</source>
        <translation>对方的客户端没有应答，无法显示其设置。</translation>
    </message>
    <message>
        <source>Video device:</source>
        <translation>视频设备：</translation>
    </message>
    <message>
        <source>Low bandwidth processing:</source>
        <translation>低带宽处理：</translation>
    </message>
    <message>
        <source>Video remote setting failed! %1(Error code %2)</source>
        <translation>视频远程设置失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Available when &quot;%1&quot; is chosen</source>
        <translation>选择“%1”后可用</translation>
    </message>
    <message>
        <source>Screen recording failed!</source>
        <translation>屏幕录制失败！</translation>
    </message>
    <message>
        <source>Mix recording failed!</source>
        <translation>合成录制失败！</translation>
    </message>
    <message>
        <source>Screen live failed!</source>
        <translation>屏幕直播失败！</translation>
    </message>
    <message>
        <source>Mix live failed!</source>
        <translation>合成直播失败！</translation>
    </message>
    <message>
        <source> Open file error!</source>
        <translation>打开文件错误！</translation>
    </message>
    <message>
        <source> Rtmp timeout!</source>
        <translation>RTMP 超时！</translation>
    </message>
    <message>
        <source> Permanent error!</source>
        <translation>永久性错误！</translation>
    </message>
    <message>
        <source> Unknown error!</source>
        <translation>未知错误！</translation>
    </message>
    <message>
        <source>Screen share (%1)</source>
        <translation>屏幕共享（%1）</translation>
    </message>
    <message>
        <source>At present, the conference room is sharing the screen. Click the &apos;screen sharing&apos; button to view it.</source>
        <translation>当前会议室正在共享屏幕，请点击“屏幕共享”按钮查看。</translation>
    </message>
    <message>
        <source>All file(*)</source>
        <translation>所有文件(*)</translation>
    </message>
    <message>
        <source>Share file setting</source>
        <translation>共享文件设置</translation>
    </message>
    <message>
        <source>Share with everyone</source>
        <translation>共享给所有人</translation>
    </message>
    <message>
        <source>Share with someone</source>
        <translation>共享给指定人员</translation>
    </message>
    <message>
        <source>Select invert</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>Cannot upload empty file!</source>
        <translation>不能上传空文件！</translation>
    </message>
    <message>
        <source>Please select file to share!</source>
        <translation>请选择要共享的文件！</translation>
    </message>
    <message>
        <source>Please select users to share!</source>
        <translation>请选择要共享的用户！</translation>
    </message>
    <message>
        <source>Modify file share receiver failure! %1(Error code %2)</source>
        <translation>修改文件共享接收者失败！%1(错误码%2)</translation>
    </message>
    <message>
        <source>Select controller</source>
        <translation>选择控制者</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>授权</translation>
    </message>
    <message>
        <source>Please select a controller!</source>
        <translation>请选择控制者！</translation>
    </message>
    <message>
        <source>Authorization control failure! %1(Error code %2)</source>
        <translation>授权控制失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Save notepads failure!</source>
        <translation>保存批注失败！</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard successful!</source>
        <translation>批注已发送到白板！</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard failure!</source>
        <translation>发送批注到白板失败！</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>批注</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Stop share</source>
        <translation>停止共享</translation>
    </message>
    <message>
        <source>Exit_fullscreen_view</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Exit fullscreen view</source>
        <translation>退出全屏观看</translation>
    </message>
    <message>
        <source>Fullscreen_view</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>You have no data operation rights. The system has stopped your desktop sharing.</source>
        <translation>您没有数据操作权限，系统已停止您的桌面共享。</translation>
    </message>
    <message>
        <source>Screen acquisition error!</source>
        <translation>屏幕采集出错！</translation>
    </message>
    <message>
        <source>%1 asked to control your desktop. Do you agree?</source>
        <translation>%1 请求控制您的桌面，是否同意？</translation>
    </message>
    <message>
        <source>Allow remote control failure! %1(Error code %2)</source>
        <translation>允许远程控制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Reject remote control failure! %1(Error code %2)</source>
        <translation>拒绝远程控制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>申请远程控制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>%1 stops remote control!</source>
        <translation>%1 停止了远程控制！</translation>
    </message>
    <message>
        <source>%1 is controlling your desktop remotely!</source>
        <translation>%1 正在远程控制您的桌面！</translation>
    </message>
    <message>
        <source>%1 agrees to your request for control!</source>
        <translation>%1 同意了您的控制请求！</translation>
    </message>
    <message>
        <source>%1 reject to your request for control!</source>
        <translation>%1 拒绝了您的控制请求！</translation>
    </message>
    <message>
        <source>Take back remote control failure! %1(Error code %2)</source>
        <translation>收回远程控制失败！%1（错误码 %2）</translation>
    </message>
    <message>
        <source>%1 took back your control!</source>
        <translation>%1 收回了您的控制权！</translation>
    </message>
    <message>
        <source>You have authorized %1 to control your desktop!</source>
        <translation>您已授权 %1 控制您的桌面！</translation>
    </message>
    <message>
        <source>%1 gives you control!</source>
        <translation>%1 将控制权交给了您！</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>初始化中</translation>
    </message>
    <message>
        <source>Stop uploading</source>
        <translation>停止上传</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>上传中</translation>
    </message>
    <message>
        <source>Upload completed</source>
        <translation>上传完成</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>Stop downloading</source>
        <translation>停止下载</translation>
    </message>
    <message>
        <source>Verify file</source>
        <translation>校验文件</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>The file already exists.</source>
        <translation>文件已存在。</translation>
    </message>
    <message>
        <source>Add upload task failure! %1(Error code %2)</source>
        <translation>添加上传任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Apply add upload task failure! %1(Error code %2)</source>
        <translation>申请添加上传任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Start upload file task failure! %1(Error code %2)</source>
        <translation>开始上传文件任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Start download file task failure! %1(Error code %2)</source>
        <translation>开始下载文件任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Pause upload file task failure! %1(Error code %2)</source>
        <translation>暂停上传文件任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Pause download file task failure! %1(Error code %2)</source>
        <translation>暂停下载文件任务失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Apply download file failure! %1(Error code %2)</source>
        <translation>申请下载文件失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Download task already exists.</source>
        <translation>下载任务已存在。</translation>
    </message>
    <message>
        <source>Download file failure! %1(Error code %2)</source>
        <translation>下载文件失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Get upload file list failure! %1(Error code %2)</source>
        <translation>获取上传文件列表失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Get upload file info failure! %1(Error code %2)</source>
        <translation>获取上传文件信息失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Not uploaded</source>
        <translation>未上传</translation>
    </message>
    <message>
        <source>Pause upload</source>
        <translation>暂停上传</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Share time</source>
        <translation>共享时间</translation>
    </message>
    <message>
        <source>Sharer</source>
        <translation>共享者</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to record!</source>
        <translation>当前会议室正在回放，无法录制！</translation>
    </message>
    <message>
        <source>Conference recording is not allowed in the current conference room.</source>
        <translation>当前会议室不允许会议录制。</translation>
    </message>
    <message>
        <source>Mix recording failure! %1(Error code %2)</source>
        <translation>合成录制失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Screen recording failure! %1(Error code %2)</source>
        <translation>屏幕录制失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to live!</source>
        <translation>当前会议室正在回放，无法直播！</translation>
    </message>
    <message>
        <source>Conference live is not allowed in the current conference room.</source>
        <translation>当前会议室不允许会议直播。</translation>
    </message>
    <message>
        <source>Mix live failure! %1(Error code %2)</source>
        <translation>合成直播失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Screen live failure! %1(Error code %2)</source>
        <translation>屏幕直播失败！%1(错误码 %2)</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>All start</source>
        <translation>全部开始</translation>
    </message>
    <message>
        <source>All pause</source>
        <translation>全部暂停</translation>
    </message>
    <message>
        <source>Cleanup completed</source>
        <translation>清除已完成</translation>
    </message>
    <message>
        <source>No votes yet</source>
        <translation>暂无投票</translation>
    </message>
    <message>
        <source>Result published</source>
        <translation>已公布结果</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>未签到</translation>
    </message>
    <message>
        <source>Without its own interface the screen recording shows only what lies behind the program's windows: where they fill the screen it is black.</source>
        <translation>不录制本程序界面时，屏幕录制只录下本程序窗口后面的内容：本程序窗口占满屏幕的地方是黑色的。</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>No program on this desktop opens it. It is in the folder %1</source>
        <translation>此桌面没有可以打开它的程序。它在文件夹 %1 中</translation>
    </message>
    <message>
        <source>The file is still being uploaded. Download it again once its upload is complete.</source>
        <translation>该文件仍在上传中，请在上传完成后再下载。</translation>
    </message>
    <message>
        <source>The downloaded file could not be given its name. It is kept as %1</source>
        <translation>下载的文件无法使用其名称保存，已保留为 %1</translation>
    </message>
</context>
<context>
    <name>SSControlMenu</name>
    <message>
        <source>Authorize others to control</source>
        <translation>授权他人控制</translation>
    </message>
    <message>
        <source>Stop other people&apos;s control</source>
        <translation>停止他人控制</translation>
    </message>
    <message>
        <source>Receive control request automatically</source>
        <translation>自动接受控制请求</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>停止远程控制失败！%1(错误码%2)</translation>
    </message>
</context>
<context>
    <name>SSMoreButton</name>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>文字聊天</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Share computer sound</source>
        <translation>共享电脑声音</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface</source>
        <translation>禁止共享本程序界面</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>会议监控</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>切换服务器</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>更多功能</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>退出会议</translation>
    </message>
    <message>
        <source>Save notes</source>
        <translation>保存批注</translation>
    </message>
    <message>
        <source>Send notes to whiteboard</source>
        <translation>发送批注到白板</translation>
    </message>
</context>
<context>
    <name>SSOptionButton</name>
    <message>
        <source>Fill to window</source>
        <translation>填充窗口</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>申请远程控制失败！%1(错误码%2)</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>停止远程控制失败！%1(错误码%2)</translation>
    </message>
</context>
<context>
    <name>WBViewsHomePageWindow</name>
    <message>
        <source>New document</source>
        <translation>新建文档</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>打开文档</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>WBViewsOptionsToolbar</name>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>样式</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>NoBrush</source>
        <translation>无填充</translation>
    </message>
    <message>
        <source>SolidPattern</source>
        <translation>实心填充</translation>
    </message>
    <message>
        <source>Dense1Pattern</source>
        <translation>密集图案 1</translation>
    </message>
    <message>
        <source>Dense2Pattern</source>
        <translation>密集图案 2</translation>
    </message>
    <message>
        <source>Dense3Pattern</source>
        <translation>密集图案 3</translation>
    </message>
    <message>
        <source>Dense4Pattern</source>
        <translation>密集图案 4</translation>
    </message>
    <message>
        <source>Dense5Pattern</source>
        <translation>密集图案 5</translation>
    </message>
    <message>
        <source>Dense6Pattern</source>
        <translation>密集图案 6</translation>
    </message>
    <message>
        <source>Dense7Pattern</source>
        <translation>密集图案 7</translation>
    </message>
    <message>
        <source>HorPattern</source>
        <translation>水平线</translation>
    </message>
    <message>
        <source>VerPattern</source>
        <translation>垂直线</translation>
    </message>
    <message>
        <source>CrossPattern</source>
        <translation>十字线</translation>
    </message>
    <message>
        <source>BDiagPattern</source>
        <translation>反斜线</translation>
    </message>
    <message>
        <source>FDiagPattern</source>
        <translation>斜线</translation>
    </message>
    <message>
        <source>DiagCrossPattern</source>
        <translation>交叉斜线</translation>
    </message>
    <message>
        <source>NoPen</source>
        <translation>无线条</translation>
    </message>
    <message>
        <source>SolidLine</source>
        <translation>实线</translation>
    </message>
    <message>
        <source>DashLine</source>
        <translation>虚线</translation>
    </message>
    <message>
        <source>DotLine</source>
        <translation>点线</translation>
    </message>
    <message>
        <source>DashDotLine</source>
        <translation>点划线</translation>
    </message>
    <message>
        <source>DashDotDotLine</source>
        <translation>双点划线</translation>
    </message>
    <message>
        <source>NoArrow</source>
        <translation>无箭头</translation>
    </message>
    <message>
        <source>SingleArrow</source>
        <translation>单箭头</translation>
    </message>
    <message>
        <source>DoubleArrow</source>
        <translation>双箭头</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>置于顶层</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>置于底层</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移一层</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移一层</translation>
    </message>
</context>
<context>
    <name>WBViewsTabBar</name>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>新建文档</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
