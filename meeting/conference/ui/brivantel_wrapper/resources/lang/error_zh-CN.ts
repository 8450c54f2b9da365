<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Password error</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>Unable to connect to the server</source>
        <translation>无法连接到服务器</translation>
    </message>
    <message>
        <source>Operation timed out</source>
        <translation>操作超时</translation>
    </message>
    <message>
        <source>The conference room does not exist</source>
        <translation>会议室不存在</translation>
    </message>
    <message>
        <source>Not initialized</source>
        <translation>未初始化</translation>
    </message>
    <message>
        <source>Network connection lost</source>
        <translation>网络连接已断开</translation>
    </message>
    <message>
        <source>Network connection refused</source>
        <translation>网络连接被拒绝</translation>
    </message>
    <message>
        <source>Invalid server address</source>
        <translation>服务器地址无效</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>连接超时</translation>
    </message>
    <message>
        <source>DNS resolution timeout</source>
        <translation>域名解析超时</translation>
    </message>
    <message>
        <source>Conference false</source>
        <translation>会议操作失败</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>请稍候</translation>
    </message>
    <message>
        <source>The access server is not ready to reach the center server</source>
        <translation>接入服务器尚未连接到中心服务器</translation>
    </message>
    <message>
        <source>The video server is not ready</source>
        <translation>视频服务器未就绪</translation>
    </message>
    <message>
        <source>The voice server is not ready</source>
        <translation>语音服务器未就绪</translation>
    </message>
    <message>
        <source>The whiteboard server is not ready</source>
        <translation>白板服务器未就绪</translation>
    </message>
    <message>
        <source>The desktop share server is not ready</source>
        <translation>桌面共享服务器未就绪</translation>
    </message>
    <message>
        <source>The user is already in the conference room</source>
        <translation>该用户已在会议室中</translation>
    </message>
    <message>
        <source>The user is no longer in the conference room</source>
        <translation>该用户已不在会议室中</translation>
    </message>
    <message>
        <source>The conference room is full</source>
        <translation>会议室人数已满</translation>
    </message>
    <message>
        <source>Speak status error</source>
        <translation>发言状态错误</translation>
    </message>
    <message>
        <source>Data operation status error</source>
        <translation>数据操作状态错误</translation>
    </message>
    <message>
        <source>Synchronization status error</source>
        <translation>同步状态错误</translation>
    </message>
    <message>
        <source>Administrator status error</source>
        <translation>管理员状态错误</translation>
    </message>
    <message>
        <source>Someone else is already synchronizing</source>
        <translation>已有其他人在同步</translation>
    </message>
    <message>
        <source>No administrator privilege</source>
        <translation>没有管理员权限</translation>
    </message>
    <message>
        <source>The number of speakers has reached the limit</source>
        <translation>发言人数已达上限</translation>
    </message>
    <message>
        <source>Conference room status error</source>
        <translation>会议室状态错误</translation>
    </message>
    <message>
        <source>Desktop share status error</source>
        <translation>桌面共享状态错误</translation>
    </message>
    <message>
        <source>Someone else is already sharing the desktop</source>
        <translation>已有其他人在共享桌面</translation>
    </message>
    <message>
        <source>The conference protocol version does not match</source>
        <translation>会议协议版本不匹配</translation>
    </message>
    <message>
        <source>Playback status error</source>
        <translation>回放状态错误</translation>
    </message>
    <message>
        <source>Desktop control status error</source>
        <translation>桌面控制状态错误</translation>
    </message>
    <message>
        <source>The conference room is locked</source>
        <translation>会议室已锁定</translation>
    </message>
    <message>
        <source>The camera is invalid</source>
        <translation>摄像头无效</translation>
    </message>
    <message>
        <source>User type error</source>
        <translation>用户类型错误</translation>
    </message>
    <message>
        <source>Waiting for the host to let you in</source>
        <translation>正在等待主持人允许您进入</translation>
    </message>
    <message>
        <source>The host refused your entry</source>
        <translation>主持人拒绝了您的进入</translation>
    </message>
    <message>
        <source>You are not on the attendee list of this conference</source>
        <translation>您不在本次会议的参会人名单中</translation>
    </message>
    <message>
        <source>The data server is not ready</source>
        <translation>数据服务器未就绪</translation>
    </message>
    <message>
        <source>File download error</source>
        <translation>文件下载错误</translation>
    </message>
    <message>
        <source>The download task does not exist</source>
        <translation>下载任务不存在</translation>
    </message>
    <message>
        <source>The download task already exists</source>
        <translation>下载任务已存在</translation>
    </message>
    <message>
        <source>The upload task already exists</source>
        <translation>上传任务已存在</translation>
    </message>
    <message>
        <source>The upload task does not exist</source>
        <translation>上传任务不存在</translation>
    </message>
    <message>
        <source>File upload error</source>
        <translation>文件上传错误</translation>
    </message>
    <message>
        <source>Upload status error</source>
        <translation>上传状态错误</translation>
    </message>
    <message>
        <source>The group does not exist</source>
        <translation>分组不存在</translation>
    </message>
    <message>
        <source>The group already exists</source>
        <translation>分组已存在</translation>
    </message>
    <message>
        <source>The number of groups has reached the limit</source>
        <translation>分组数已达上限</translation>
    </message>
    <message>
        <source>You are already in the group</source>
        <translation>您已在该分组中</translation>
    </message>
    <message>
        <source>The group discussion has stopped</source>
        <translation>分组讨论已停止</translation>
    </message>
    <message>
        <source>Cloud platform false</source>
        <translation>云平台操作失败</translation>
    </message>
    <message>
        <source>Internal exception</source>
        <translation>内部异常</translation>
    </message>
    <message>
        <source>Insufficient memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>Serialization error</source>
        <translation>序列化错误</translation>
    </message>
    <message>
        <source>IO initialization error</source>
        <translation>IO 初始化错误</translation>
    </message>
    <message>
        <source>IO handler initialization error</source>
        <translation>IO 处理器初始化错误</translation>
    </message>
    <message>
        <source>Domain name resolution failed</source>
        <translation>域名解析失败</translation>
    </message>
    <message>
        <source>Speed test failed</source>
        <translation>测速失败</translation>
    </message>
    <message>
        <source>Already connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Dynamic authorization code error</source>
        <translation>动态授权码错误</translation>
    </message>
    <message>
        <source>Data encryption failed</source>
        <translation>数据加密失败</translation>
    </message>
    <message>
        <source>Data decryption failed</source>
        <translation>数据解密失败</translation>
    </message>
    <message>
        <source>Invalid parameter</source>
        <translation>参数无效</translation>
    </message>
    <message>
        <source>Unknown client type</source>
        <translation>未知的客户端类型</translation>
    </message>
    <message>
        <source>Configuration file error</source>
        <translation>配置文件错误</translation>
    </message>
    <message>
        <source>Invalid token</source>
        <translation>令牌无效</translation>
    </message>
    <message>
        <source>The token has expired</source>
        <translation>令牌已过期</translation>
    </message>
    <message>
        <source>The token does not match</source>
        <translation>令牌不匹配</translation>
    </message>
    <message>
        <source>Invalid dynamic key</source>
        <translation>动态密钥无效</translation>
    </message>
    <message>
        <source>Already online</source>
        <translation>已在线</translation>
    </message>
    <message>
        <source>Already offline</source>
        <translation>已离线</translation>
    </message>
    <message>
        <source>Please log in first</source>
        <translation>请先登录</translation>
    </message>
    <message>
        <source>Invalid connection data</source>
        <translation>连接数据无效</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>System time error</source>
        <translation>系统时间错误</translation>
    </message>
    <message>
        <source>Server data error</source>
        <translation>服务器数据错误</translation>
    </message>
    <message>
        <source>Client data error</source>
        <translation>客户端数据错误</translation>
    </message>
    <message>
        <source>Database task error</source>
        <translation>数据库任务错误</translation>
    </message>
    <message>
        <source>No search result</source>
        <translation>没有搜索结果</translation>
    </message>
    <message>
        <source>Invalid search page</source>
        <translation>搜索页无效</translation>
    </message>
    <message>
        <source>Already initialized</source>
        <translation>已初始化</translation>
    </message>
    <message>
        <source>JSON text error</source>
        <translation>JSON 文本错误</translation>
    </message>
    <message>
        <source>The old password is wrong</source>
        <translation>旧密码错误</translation>
    </message>
    <message>
        <source>The new password is the same as the old one</source>
        <translation>新密码与旧密码相同</translation>
    </message>
    <message>
        <source>The password is empty</source>
        <translation>密码为空</translation>
    </message>
    <message>
        <source>Logging in, please wait</source>
        <translation>正在登录，请稍候</translation>
    </message>
    <message>
        <source>Login is forbidden</source>
        <translation>禁止登录</translation>
    </message>
    <message>
        <source>The bound ID already exists</source>
        <translation>绑定的 ID 已存在</translation>
    </message>
    <message>
        <source>The bound account already exists</source>
        <translation>绑定的账号已存在</translation>
    </message>
    <message>
        <source>The bound phone number already exists</source>
        <translation>绑定的手机号已存在</translation>
    </message>
    <message>
        <source>The bound email address already exists</source>
        <translation>绑定的邮箱地址已存在</translation>
    </message>
    <message>
        <source>Invalid binding type</source>
        <translation>绑定类型无效</translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>类型无效</translation>
    </message>
    <message>
        <source>Version not supported</source>
        <translation>版本不受支持</translation>
    </message>
    <message>
        <source>No permission for this operation</source>
        <translation>没有此操作的权限</translation>
    </message>
    <message>
        <source>Beyond the scope of authority</source>
        <translation>超出权限范围</translation>
    </message>
    <message>
        <source>Connecting, please wait</source>
        <translation>正在连接，请稍候</translation>
    </message>
    <message>
        <source>You cannot modify yourself</source>
        <translation>不能修改自己</translation>
    </message>
    <message>
        <source>Logged in on another client</source>
        <translation>已在其他客户端登录</translation>
    </message>
    <message>
        <source>Forced offline</source>
        <translation>被强制下线</translation>
    </message>
    <message>
        <source>The client version is too low</source>
        <translation>客户端版本过低</translation>
    </message>
    <message>
        <source>Unknown database error</source>
        <translation>未知的数据库错误</translation>
    </message>
    <message>
        <source>The database is closed</source>
        <translation>数据库已关闭</translation>
    </message>
    <message>
        <source>Database error</source>
        <translation>数据库错误</translation>
    </message>
    <message>
        <source>The database is busy</source>
        <translation>数据库繁忙</translation>
    </message>
    <message>
        <source>The database is locked</source>
        <translation>数据库已锁定</translation>
    </message>
    <message>
        <source>Insufficient database memory</source>
        <translation>数据库内存不足</translation>
    </message>
    <message>
        <source>The database is read-only</source>
        <translation>数据库只读</translation>
    </message>
    <message>
        <source>Database IO error</source>
        <translation>数据库 IO 错误</translation>
    </message>
    <message>
        <source>No database record</source>
        <translation>没有数据库记录</translation>
    </message>
    <message>
        <source>Database query failed</source>
        <translation>数据库查询失败</translation>
    </message>
    <message>
        <source>Database field count error</source>
        <translation>数据库字段数错误</translation>
    </message>
    <message>
        <source>The database is not connected</source>
        <translation>数据库未连接</translation>
    </message>
    <message>
        <source>Invalid platform management group</source>
        <translation>平台管理组无效</translation>
    </message>
    <message>
        <source>The platform management group does not exist</source>
        <translation>平台管理组不存在</translation>
    </message>
    <message>
        <source>The platform management group already exists</source>
        <translation>平台管理组已存在</translation>
    </message>
    <message>
        <source>The top platform management group does not exist</source>
        <translation>顶级平台管理组不存在</translation>
    </message>
    <message>
        <source>The parent platform management group does not exist</source>
        <translation>上级平台管理组不存在</translation>
    </message>
    <message>
        <source>The platform management group has sub nodes</source>
        <translation>平台管理组有下级节点</translation>
    </message>
    <message>
        <source>Not a sub node of the platform management group</source>
        <translation>不是该平台管理组的下级节点</translation>
    </message>
    <message>
        <source>The top platform management group cannot be removed</source>
        <translation>不能删除顶级平台管理组</translation>
    </message>
    <message>
        <source>The parent platform management group differs</source>
        <translation>上级平台管理组不同</translation>
    </message>
    <message>
        <source>The parent platform management group is the same</source>
        <translation>上级平台管理组相同</translation>
    </message>
    <message>
        <source>Invalid platform management account</source>
        <translation>平台管理账号无效</translation>
    </message>
    <message>
        <source>The platform management account does not exist</source>
        <translation>平台管理账号不存在</translation>
    </message>
    <message>
        <source>The platform management account already exists</source>
        <translation>平台管理账号已存在</translation>
    </message>
    <message>
        <source>No platform management authority</source>
        <translation>没有平台管理权限</translation>
    </message>
    <message>
        <source>The platform administrator cannot be removed</source>
        <translation>不能删除平台管理员</translation>
    </message>
    <message>
        <source>The platform administrator is bound to an account</source>
        <translation>平台管理员已绑定账号</translation>
    </message>
    <message>
        <source>The platform administrator cannot be moved</source>
        <translation>不能移动平台管理员</translation>
    </message>
    <message>
        <source>The platform owner cannot be moved</source>
        <translation>不能移动平台所有者</translation>
    </message>
    <message>
        <source>Already in the platform management group</source>
        <translation>已在平台管理组中</translation>
    </message>
    <message>
        <source>Already bound to an organization account</source>
        <translation>已绑定机构账号</translation>
    </message>
    <message>
        <source>Not bound to an organization account</source>
        <translation>未绑定机构账号</translation>
    </message>
    <message>
        <source>Invalid platform group</source>
        <translation>平台组无效</translation>
    </message>
    <message>
        <source>The platform group does not exist</source>
        <translation>平台组不存在</translation>
    </message>
    <message>
        <source>The platform group already exists</source>
        <translation>平台组已存在</translation>
    </message>
    <message>
        <source>The platform has sub platforms</source>
        <translation>该平台有下级平台</translation>
    </message>
    <message>
        <source>Invalid platform</source>
        <translation>平台无效</translation>
    </message>
    <message>
        <source>The platform does not exist</source>
        <translation>平台不存在</translation>
    </message>
    <message>
        <source>The platform already exists</source>
        <translation>平台已存在</translation>
    </message>
    <message>
        <source>The platform is frozen</source>
        <translation>平台已冻结</translation>
    </message>
    <message>
        <source>Invalid server</source>
        <translation>服务器无效</translation>
    </message>
    <message>
        <source>The server does not exist</source>
        <translation>服务器不存在</translation>
    </message>
    <message>
        <source>The server already exists</source>
        <translation>服务器已存在</translation>
    </message>
    <message>
        <source>No user server available</source>
        <translation>没有可用的用户服务器</translation>
    </message>
    <message>
        <source>Invalid server type</source>
        <translation>服务器类型无效</translation>
    </message>
    <message>
        <source>Invalid platform organization</source>
        <translation>平台机构无效</translation>
    </message>
    <message>
        <source>The platform organization does not exist</source>
        <translation>平台机构不存在</translation>
    </message>
    <message>
        <source>The platform organization already exists</source>
        <translation>平台机构已存在</translation>
    </message>
    <message>
        <source>The platform organization information does not exist</source>
        <translation>平台机构信息不存在</translation>
    </message>
    <message>
        <source>The approval does not exist</source>
        <translation>审批不存在</translation>
    </message>
    <message>
        <source>The approval already exists</source>
        <translation>审批已存在</translation>
    </message>
    <message>
        <source>The approval is already finished</source>
        <translation>审批已完成</translation>
    </message>
    <message>
        <source>The approval is in progress</source>
        <translation>审批正在进行中</translation>
    </message>
    <message>
        <source>Invalid approval level</source>
        <translation>审批级别无效</translation>
    </message>
    <message>
        <source>The approval level is too low</source>
        <translation>审批级别过低</translation>
    </message>
    <message>
        <source>The number of approvals has reached the limit</source>
        <translation>审批数已达上限</translation>
    </message>
    <message>
        <source>Invalid approval type</source>
        <translation>审批类型无效</translation>
    </message>
    <message>
        <source>The phone verification code does not exist</source>
        <translation>手机验证码不存在</translation>
    </message>
    <message>
        <source>The phone verification code already exists</source>
        <translation>手机验证码已存在</translation>
    </message>
    <message>
        <source>Sending the phone verification code failed</source>
        <translation>发送手机验证码失败</translation>
    </message>
    <message>
        <source>The phone verification code does not match</source>
        <translation>手机验证码不匹配</translation>
    </message>
    <message>
        <source>The user server is offline</source>
        <translation>用户服务器离线</translation>
    </message>
    <message>
        <source>Unknown user server</source>
        <translation>未知的用户服务器</translation>
    </message>
    <message>
        <source>The conference center server is offline</source>
        <translation>会议中心服务器离线</translation>
    </message>
    <message>
        <source>No conference center server available</source>
        <translation>没有可用的会议中心服务器</translation>
    </message>
    <message>
        <source>The conference access server is offline</source>
        <translation>会议接入服务器离线</translation>
    </message>
    <message>
        <source>No conference access server available</source>
        <translation>没有可用的会议接入服务器</translation>
    </message>
    <message>
        <source>The platform center server is offline</source>
        <translation>平台中心服务器离线</translation>
    </message>
    <message>
        <source>The authorization relay server is offline</source>
        <translation>授权中转服务器离线</translation>
    </message>
    <message>
        <source>The upgrade center server is offline</source>
        <translation>升级中心服务器离线</translation>
    </message>
    <message>
        <source>The organization does not exist</source>
        <translation>机构不存在</translation>
    </message>
    <message>
        <source>The organization already exists</source>
        <translation>机构已存在</translation>
    </message>
    <message>
        <source>Invalid organization type</source>
        <translation>机构类型无效</translation>
    </message>
    <message>
        <source>Invalid organization ID</source>
        <translation>机构 ID 无效</translation>
    </message>
    <message>
        <source>Initializing the organization data failed</source>
        <translation>初始化机构数据失败</translation>
    </message>
    <message>
        <source>No organization authority</source>
        <translation>没有机构权限</translation>
    </message>
    <message>
        <source>Allocating the organization binding ID failed</source>
        <translation>分配机构绑定 ID 失败</translation>
    </message>
    <message>
        <source>The organization is not activated</source>
        <translation>机构未激活</translation>
    </message>
    <message>
        <source>The organization is frozen</source>
        <translation>机构已冻结</translation>
    </message>
    <message>
        <source>The organization is disabled</source>
        <translation>机构已禁用</translation>
    </message>
    <message>
        <source>The organization is abnormal</source>
        <translation>机构状态异常</translation>
    </message>
    <message>
        <source>The department does not exist</source>
        <translation>部门不存在</translation>
    </message>
    <message>
        <source>The department already exists</source>
        <translation>部门已存在</translation>
    </message>
    <message>
        <source>The parent department does not exist</source>
        <translation>上级部门不存在</translation>
    </message>
    <message>
        <source>The parent department is the same</source>
        <translation>上级部门相同</translation>
    </message>
    <message>
        <source>Already in the parent department</source>
        <translation>已在上级部门中</translation>
    </message>
    <message>
        <source>The department information does not exist</source>
        <translation>部门信息不存在</translation>
    </message>
    <message>
        <source>The top department does not exist</source>
        <translation>顶级部门不存在</translation>
    </message>
    <message>
        <source>The top department cannot be removed</source>
        <translation>不能删除顶级部门</translation>
    </message>
    <message>
        <source>The top department cannot be moved</source>
        <translation>不能移动顶级部门</translation>
    </message>
    <message>
        <source>The department has sub nodes</source>
        <translation>部门有下级节点</translation>
    </message>
    <message>
        <source>This is the last node</source>
        <translation>这是最后一个节点</translation>
    </message>
    <message>
        <source>The node is not in the department</source>
        <translation>该节点不在此部门中</translation>
    </message>
    <message>
        <source>The number of departments has reached the limit</source>
        <translation>部门数已达上限</translation>
    </message>
    <message>
        <source>The number of department levels has reached the limit</source>
        <translation>部门层级数已达上限</translation>
    </message>
    <message>
        <source>The account does not exist</source>
        <translation>账号不存在</translation>
    </message>
    <message>
        <source>The account already exists</source>
        <translation>账号已存在</translation>
    </message>
    <message>
        <source>The account information does not exist</source>
        <translation>账号信息不存在</translation>
    </message>
    <message>
        <source>The default account cannot be removed</source>
        <translation>不能删除默认账号</translation>
    </message>
    <message>
        <source>The administrator is bound to an account</source>
        <translation>管理员已绑定账号</translation>
    </message>
    <message>
        <source>The number of accounts has reached the limit</source>
        <translation>账号数已达上限</translation>
    </message>
    <message>
        <source>The account is not activated</source>
        <translation>账号未激活</translation>
    </message>
    <message>
        <source>The account is frozen</source>
        <translation>账号已冻结</translation>
    </message>
    <message>
        <source>The account is disabled</source>
        <translation>账号已禁用</translation>
    </message>
    <message>
        <source>The account is abnormal</source>
        <translation>账号状态异常</translation>
    </message>
    <message>
        <source>The number of logins has reached the limit</source>
        <translation>登录数已达上限</translation>
    </message>
    <message>
        <source>The department administrator does not exist</source>
        <translation>部门管理员不存在</translation>
    </message>
    <message>
        <source>The department administrator already exists</source>
        <translation>部门管理员已存在</translation>
    </message>
    <message>
        <source>No department authority</source>
        <translation>没有部门权限</translation>
    </message>
    <message>
        <source>Invalid department conference room ID</source>
        <translation>部门会议室 ID 无效</translation>
    </message>
    <message>
        <source>The department conference room does not exist</source>
        <translation>部门会议室不存在</translation>
    </message>
    <message>
        <source>The department conference room already exists</source>
        <translation>部门会议室已存在</translation>
    </message>
    <message>
        <source>The department conference room information does not exist</source>
        <translation>部门会议室信息不存在</translation>
    </message>
    <message>
        <source>The number of department conference rooms has reached the limit</source>
        <translation>部门会议室数已达上限</translation>
    </message>
    <message>
        <source>Invalid appointment conference room ID</source>
        <translation>预约会议室 ID 无效</translation>
    </message>
    <message>
        <source>The appointment conference room does not exist</source>
        <translation>预约会议室不存在</translation>
    </message>
    <message>
        <source>The appointment conference room already exists</source>
        <translation>预约会议室已存在</translation>
    </message>
    <message>
        <source>The appointment conference room information does not exist</source>
        <translation>预约会议室信息不存在</translation>
    </message>
    <message>
        <source>The number of appointment conference rooms has reached the limit</source>
        <translation>预约会议室数已达上限</translation>
    </message>
    <message>
        <source>Invalid meeting notice</source>
        <translation>会议通知无效</translation>
    </message>
    <message>
        <source>Invalid meeting notice type</source>
        <translation>会议通知类型无效</translation>
    </message>
    <message>
        <source>The meeting notice does not exist</source>
        <translation>会议通知不存在</translation>
    </message>
    <message>
        <source>The meeting notice already exists</source>
        <translation>会议通知已存在</translation>
    </message>
    <message>
        <source>Invalid verification code type</source>
        <translation>验证码类型无效</translation>
    </message>
    <message>
        <source>The verification code does not exist</source>
        <translation>验证码不存在</translation>
    </message>
    <message>
        <source>The verification code already exists</source>
        <translation>验证码已存在</translation>
    </message>
    <message>
        <source>The verification code is empty</source>
        <translation>验证码为空</translation>
    </message>
    <message>
        <source>The verification code belongs to another organization</source>
        <translation>验证码属于其他机构</translation>
    </message>
    <message>
        <source>The verification code belongs to another conference room</source>
        <translation>验证码属于其他会议室</translation>
    </message>
    <message>
        <source>The verification code is of another type</source>
        <translation>验证码属于其他类型</translation>
    </message>
    <message>
        <source>Allocating the verification code failed</source>
        <translation>分配验证码失败</translation>
    </message>
    <message>
        <source>Invalid product ID</source>
        <translation>产品 ID 无效</translation>
    </message>
    <message>
        <source>Invalid product type</source>
        <translation>产品类型无效</translation>
    </message>
    <message>
        <source>Invalid platform type</source>
        <translation>平台类型无效</translation>
    </message>
    <message>
        <source>Invalid latest upgrade version</source>
        <translation>最新升级版本无效</translation>
    </message>
    <message>
        <source>Invalid upgrade version</source>
        <translation>升级版本无效</translation>
    </message>
    <message>
        <source>Upgrade information does not exist</source>
        <translation>升级信息不存在</translation>
    </message>
    <message>
        <source>Upgrade information already exists</source>
        <translation>升级信息已存在</translation>
    </message>
    <message>
        <source>The upgrade has not started</source>
        <translation>升级尚未开始</translation>
    </message>
    <message>
        <source>Upgrading is forbidden</source>
        <translation>禁止升级</translation>
    </message>
    <message>
        <source>The upgrade is ignored</source>
        <translation>已忽略此次升级</translation>
    </message>
    <message>
        <source>It&apos;s the latest version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>The conference organization does not exist</source>
        <translation>会议机构不存在</translation>
    </message>
    <message>
        <source>The conference organization already exists</source>
        <translation>会议机构已存在</translation>
    </message>
    <message>
        <source>The conference room already exists</source>
        <translation>会议室已存在</translation>
    </message>
    <message>
        <source>The conference room data does not exist</source>
        <translation>会议室数据不存在</translation>
    </message>
    <message>
        <source>No conference authority</source>
        <translation>没有会议权限</translation>
    </message>
    <message>
        <source>The meeting has not begun</source>
        <translation>会议尚未开始</translation>
    </message>
    <message>
        <source>The meeting has expired</source>
        <translation>会议已过期</translation>
    </message>
    <message>
        <source>The number of conference rooms has reached the limit</source>
        <translation>会议室数已达上限</translation>
    </message>
    <message>
        <source>Invalid conference business</source>
        <translation>会议业务无效</translation>
    </message>
    <message>
        <source>The conference business does not exist</source>
        <translation>会议业务不存在</translation>
    </message>
    <message>
        <source>The conference business already exists</source>
        <translation>会议业务已存在</translation>
    </message>
    <message>
        <source>No conference business available</source>
        <translation>没有可用的会议业务</translation>
    </message>
    <message>
        <source>The number of concurrent conferences has reached the limit</source>
        <translation>并发会议数已达上限</translation>
    </message>
    <message>
        <source>The number of concurrent PC boxes has reached the limit</source>
        <translation>并发 PC 终端数已达上限</translation>
    </message>
    <message>
        <source>The number of concurrent Android boxes has reached the limit</source>
        <translation>并发 Android 终端数已达上限</translation>
    </message>
    <message>
        <source>The number of concurrent Linux desktops has reached the limit</source>
        <translation>并发 Linux 桌面数已达上限</translation>
    </message>
    <message>
        <source>The business has not been approved</source>
        <translation>业务尚未获批</translation>
    </message>
    <message>
        <source>The department visitor already exists</source>
        <translation>部门访客已存在</translation>
    </message>
</context>
</TS>
