<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QObject</name>
    <message>
        <source>Password error</source>
        <translation>密碼錯誤</translation>
    </message>
    <message>
        <source>Unable to connect to the server</source>
        <translation>無法連線到伺服器</translation>
    </message>
    <message>
        <source>Operation timed out</source>
        <translation>操作逾時</translation>
    </message>
    <message>
        <source>The conference room does not exist</source>
        <translation>會議室不存在</translation>
    </message>
    <message>
        <source>Not initialized</source>
        <translation>未初始化</translation>
    </message>
    <message>
        <source>Network connection lost</source>
        <translation>網路連線已斷開</translation>
    </message>
    <message>
        <source>Network connection refused</source>
        <translation>網路連線被拒絕</translation>
    </message>
    <message>
        <source>Invalid server address</source>
        <translation>伺服器地址無效</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>連線超時</translation>
    </message>
    <message>
        <source>DNS resolution timeout</source>
        <translation>域名解析超時</translation>
    </message>
    <message>
        <source>Conference false</source>
        <translation>會議操作失敗</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>請稍候</translation>
    </message>
    <message>
        <source>The access server is not ready to reach the center server</source>
        <translation>接入伺服器尚未連線到中心伺服器</translation>
    </message>
    <message>
        <source>The video server is not ready</source>
        <translation>視訊伺服器未就緒</translation>
    </message>
    <message>
        <source>The voice server is not ready</source>
        <translation>語音伺服器未就緒</translation>
    </message>
    <message>
        <source>The whiteboard server is not ready</source>
        <translation>白板伺服器未就緒</translation>
    </message>
    <message>
        <source>The desktop share server is not ready</source>
        <translation>桌面共享伺服器未就緒</translation>
    </message>
    <message>
        <source>The user is already in the conference room</source>
        <translation>該使用者已在會議室中</translation>
    </message>
    <message>
        <source>The user is no longer in the conference room</source>
        <translation>該使用者已不在會議室中</translation>
    </message>
    <message>
        <source>The conference room is full</source>
        <translation>會議室人數已滿</translation>
    </message>
    <message>
        <source>Speak status error</source>
        <translation>發言狀態錯誤</translation>
    </message>
    <message>
        <source>Data operation status error</source>
        <translation>資料操作狀態錯誤</translation>
    </message>
    <message>
        <source>Synchronization status error</source>
        <translation>同步狀態錯誤</translation>
    </message>
    <message>
        <source>Administrator status error</source>
        <translation>管理員狀態錯誤</translation>
    </message>
    <message>
        <source>Someone else is already synchronizing</source>
        <translation>已有其他人在同步</translation>
    </message>
    <message>
        <source>No administrator privilege</source>
        <translation>沒有管理員許可權</translation>
    </message>
    <message>
        <source>The number of speakers has reached the limit</source>
        <translation>發言人數已達上限</translation>
    </message>
    <message>
        <source>Conference room status error</source>
        <translation>會議室狀態錯誤</translation>
    </message>
    <message>
        <source>Desktop share status error</source>
        <translation>桌面共享狀態錯誤</translation>
    </message>
    <message>
        <source>Someone else is already sharing the desktop</source>
        <translation>已有其他人在共享桌面</translation>
    </message>
    <message>
        <source>The conference protocol version does not match</source>
        <translation>會議協議版本不匹配</translation>
    </message>
    <message>
        <source>Playback status error</source>
        <translation>回放狀態錯誤</translation>
    </message>
    <message>
        <source>Desktop control status error</source>
        <translation>桌面控制狀態錯誤</translation>
    </message>
    <message>
        <source>The conference room is locked</source>
        <translation>會議室已鎖定</translation>
    </message>
    <message>
        <source>The camera is invalid</source>
        <translation>攝影機無效</translation>
    </message>
    <message>
        <source>User type error</source>
        <translation>使用者型別錯誤</translation>
    </message>
    <message>
        <source>Waiting for the host to let you in</source>
        <translation>正在等待主持人允許您進入</translation>
    </message>
    <message>
        <source>The host refused your entry</source>
        <translation>主持人拒絕了您的進入</translation>
    </message>
    <message>
        <source>You are not on the attendee list of this conference</source>
        <translation>您不在本次會議的參會人名單中</translation>
    </message>
    <message>
        <source>The data server is not ready</source>
        <translation>資料伺服器未就緒</translation>
    </message>
    <message>
        <source>File download error</source>
        <translation>檔案下載錯誤</translation>
    </message>
    <message>
        <source>The download task does not exist</source>
        <translation>下載任務不存在</translation>
    </message>
    <message>
        <source>The download task already exists</source>
        <translation>下載任務已存在</translation>
    </message>
    <message>
        <source>The upload task already exists</source>
        <translation>上傳任務已存在</translation>
    </message>
    <message>
        <source>The upload task does not exist</source>
        <translation>上傳任務不存在</translation>
    </message>
    <message>
        <source>File upload error</source>
        <translation>檔案上傳錯誤</translation>
    </message>
    <message>
        <source>Upload status error</source>
        <translation>上傳狀態錯誤</translation>
    </message>
    <message>
        <source>The group does not exist</source>
        <translation>分組不存在</translation>
    </message>
    <message>
        <source>The group already exists</source>
        <translation>分組已存在</translation>
    </message>
    <message>
        <source>The number of groups has reached the limit</source>
        <translation>分組數已達上限</translation>
    </message>
    <message>
        <source>You are already in the group</source>
        <translation>您已在該分組中</translation>
    </message>
    <message>
        <source>The group discussion has stopped</source>
        <translation>分組討論已停止</translation>
    </message>
    <message>
        <source>Cloud platform false</source>
        <translation>雲平臺操作失敗</translation>
    </message>
    <message>
        <source>Internal exception</source>
        <translation>內部異常</translation>
    </message>
    <message>
        <source>Insufficient memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>Serialization error</source>
        <translation>序列化錯誤</translation>
    </message>
    <message>
        <source>IO initialization error</source>
        <translation>IO 初始化錯誤</translation>
    </message>
    <message>
        <source>IO handler initialization error</source>
        <translation>IO 處理器初始化錯誤</translation>
    </message>
    <message>
        <source>Domain name resolution failed</source>
        <translation>域名解析失敗</translation>
    </message>
    <message>
        <source>Speed test failed</source>
        <translation>測速失敗</translation>
    </message>
    <message>
        <source>Already connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Dynamic authorization code error</source>
        <translation>動態授權碼錯誤</translation>
    </message>
    <message>
        <source>Data encryption failed</source>
        <translation>資料加密失敗</translation>
    </message>
    <message>
        <source>Data decryption failed</source>
        <translation>資料解密失敗</translation>
    </message>
    <message>
        <source>Invalid parameter</source>
        <translation>參數無效</translation>
    </message>
    <message>
        <source>Unknown client type</source>
        <translation>未知的客戶端型別</translation>
    </message>
    <message>
        <source>Configuration file error</source>
        <translation>配置檔案錯誤</translation>
    </message>
    <message>
        <source>Invalid token</source>
        <translation>令牌無效</translation>
    </message>
    <message>
        <source>The token has expired</source>
        <translation>令牌已過期</translation>
    </message>
    <message>
        <source>The token does not match</source>
        <translation>令牌不匹配</translation>
    </message>
    <message>
        <source>Invalid dynamic key</source>
        <translation>動態金鑰無效</translation>
    </message>
    <message>
        <source>Already online</source>
        <translation>已線上</translation>
    </message>
    <message>
        <source>Already offline</source>
        <translation>已離線</translation>
    </message>
    <message>
        <source>Please log in first</source>
        <translation>請先登入</translation>
    </message>
    <message>
        <source>Invalid connection data</source>
        <translation>連線資料無效</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已斷開連線</translation>
    </message>
    <message>
        <source>System time error</source>
        <translation>系統時間錯誤</translation>
    </message>
    <message>
        <source>Server data error</source>
        <translation>伺服器資料錯誤</translation>
    </message>
    <message>
        <source>Client data error</source>
        <translation>客戶端資料錯誤</translation>
    </message>
    <message>
        <source>Database task error</source>
        <translation>資料庫任務錯誤</translation>
    </message>
    <message>
        <source>No search result</source>
        <translation>沒有搜尋結果</translation>
    </message>
    <message>
        <source>Invalid search page</source>
        <translation>搜尋頁無效</translation>
    </message>
    <message>
        <source>Already initialized</source>
        <translation>已初始化</translation>
    </message>
    <message>
        <source>JSON text error</source>
        <translation>JSON 文字錯誤</translation>
    </message>
    <message>
        <source>The old password is wrong</source>
        <translation>舊密碼錯誤</translation>
    </message>
    <message>
        <source>The new password is the same as the old one</source>
        <translation>新密碼與舊密碼相同</translation>
    </message>
    <message>
        <source>The password is empty</source>
        <translation>密碼為空</translation>
    </message>
    <message>
        <source>Logging in, please wait</source>
        <translation>正在登入，請稍候</translation>
    </message>
    <message>
        <source>Login is forbidden</source>
        <translation>禁止登入</translation>
    </message>
    <message>
        <source>The bound ID already exists</source>
        <translation>繫結的 ID 已存在</translation>
    </message>
    <message>
        <source>The bound account already exists</source>
        <translation>繫結的帳號已存在</translation>
    </message>
    <message>
        <source>The bound phone number already exists</source>
        <translation>繫結的手機號已存在</translation>
    </message>
    <message>
        <source>The bound email address already exists</source>
        <translation>繫結的郵箱地址已存在</translation>
    </message>
    <message>
        <source>Invalid binding type</source>
        <translation>繫結型別無效</translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>型別無效</translation>
    </message>
    <message>
        <source>Version not supported</source>
        <translation>版本不受支援</translation>
    </message>
    <message>
        <source>No permission for this operation</source>
        <translation>沒有此操作的許可權</translation>
    </message>
    <message>
        <source>Beyond the scope of authority</source>
        <translation>超出許可權範圍</translation>
    </message>
    <message>
        <source>Connecting, please wait</source>
        <translation>正在連線，請稍候</translation>
    </message>
    <message>
        <source>You cannot modify yourself</source>
        <translation>不能修改自己</translation>
    </message>
    <message>
        <source>Logged in on another client</source>
        <translation>已在其他客戶端登入</translation>
    </message>
    <message>
        <source>Forced offline</source>
        <translation>被強制下線</translation>
    </message>
    <message>
        <source>The client version is too low</source>
        <translation>客戶端版本過低</translation>
    </message>
    <message>
        <source>Unknown database error</source>
        <translation>未知的資料庫錯誤</translation>
    </message>
    <message>
        <source>The database is closed</source>
        <translation>資料庫已關閉</translation>
    </message>
    <message>
        <source>Database error</source>
        <translation>資料庫錯誤</translation>
    </message>
    <message>
        <source>The database is busy</source>
        <translation>資料庫繁忙</translation>
    </message>
    <message>
        <source>The database is locked</source>
        <translation>資料庫已鎖定</translation>
    </message>
    <message>
        <source>Insufficient database memory</source>
        <translation>資料庫記憶體不足</translation>
    </message>
    <message>
        <source>The database is read-only</source>
        <translation>資料庫只讀</translation>
    </message>
    <message>
        <source>Database IO error</source>
        <translation>資料庫 IO 錯誤</translation>
    </message>
    <message>
        <source>No database record</source>
        <translation>沒有資料庫記錄</translation>
    </message>
    <message>
        <source>Database query failed</source>
        <translation>資料庫查詢失敗</translation>
    </message>
    <message>
        <source>Database field count error</source>
        <translation>資料庫欄位數錯誤</translation>
    </message>
    <message>
        <source>The database is not connected</source>
        <translation>資料庫未連線</translation>
    </message>
    <message>
        <source>Invalid platform management group</source>
        <translation>平臺管理組無效</translation>
    </message>
    <message>
        <source>The platform management group does not exist</source>
        <translation>平臺管理組不存在</translation>
    </message>
    <message>
        <source>The platform management group already exists</source>
        <translation>平臺管理組已存在</translation>
    </message>
    <message>
        <source>The top platform management group does not exist</source>
        <translation>頂級平臺管理組不存在</translation>
    </message>
    <message>
        <source>The parent platform management group does not exist</source>
        <translation>上級平臺管理組不存在</translation>
    </message>
    <message>
        <source>The platform management group has sub nodes</source>
        <translation>平臺管理組有下級節點</translation>
    </message>
    <message>
        <source>Not a sub node of the platform management group</source>
        <translation>不是該平臺管理組的下級節點</translation>
    </message>
    <message>
        <source>The top platform management group cannot be removed</source>
        <translation>不能刪除頂級平臺管理組</translation>
    </message>
    <message>
        <source>The parent platform management group differs</source>
        <translation>上級平臺管理組不同</translation>
    </message>
    <message>
        <source>The parent platform management group is the same</source>
        <translation>上級平臺管理組相同</translation>
    </message>
    <message>
        <source>Invalid platform management account</source>
        <translation>平臺管理帳號無效</translation>
    </message>
    <message>
        <source>The platform management account does not exist</source>
        <translation>平臺管理帳號不存在</translation>
    </message>
    <message>
        <source>The platform management account already exists</source>
        <translation>平臺管理帳號已存在</translation>
    </message>
    <message>
        <source>No platform management authority</source>
        <translation>沒有平臺管理許可權</translation>
    </message>
    <message>
        <source>The platform administrator cannot be removed</source>
        <translation>不能刪除平臺管理員</translation>
    </message>
    <message>
        <source>The platform administrator is bound to an account</source>
        <translation>平臺管理員已繫結帳號</translation>
    </message>
    <message>
        <source>The platform administrator cannot be moved</source>
        <translation>不能移動平臺管理員</translation>
    </message>
    <message>
        <source>The platform owner cannot be moved</source>
        <translation>不能移動平臺所有者</translation>
    </message>
    <message>
        <source>Already in the platform management group</source>
        <translation>已在平臺管理組中</translation>
    </message>
    <message>
        <source>Already bound to an organization account</source>
        <translation>已繫結機構帳號</translation>
    </message>
    <message>
        <source>Not bound to an organization account</source>
        <translation>未繫結機構帳號</translation>
    </message>
    <message>
        <source>Invalid platform group</source>
        <translation>平臺組無效</translation>
    </message>
    <message>
        <source>The platform group does not exist</source>
        <translation>平臺組不存在</translation>
    </message>
    <message>
        <source>The platform group already exists</source>
        <translation>平臺組已存在</translation>
    </message>
    <message>
        <source>The platform has sub platforms</source>
        <translation>該平臺有下級平臺</translation>
    </message>
    <message>
        <source>Invalid platform</source>
        <translation>平臺無效</translation>
    </message>
    <message>
        <source>The platform does not exist</source>
        <translation>平臺不存在</translation>
    </message>
    <message>
        <source>The platform already exists</source>
        <translation>平臺已存在</translation>
    </message>
    <message>
        <source>The platform is frozen</source>
        <translation>平臺已凍結</translation>
    </message>
    <message>
        <source>Invalid server</source>
        <translation>伺服器無效</translation>
    </message>
    <message>
        <source>The server does not exist</source>
        <translation>伺服器不存在</translation>
    </message>
    <message>
        <source>The server already exists</source>
        <translation>伺服器已存在</translation>
    </message>
    <message>
        <source>No user server available</source>
        <translation>沒有可用的使用者伺服器</translation>
    </message>
    <message>
        <source>Invalid server type</source>
        <translation>伺服器型別無效</translation>
    </message>
    <message>
        <source>Invalid platform organization</source>
        <translation>平臺機構無效</translation>
    </message>
    <message>
        <source>The platform organization does not exist</source>
        <translation>平臺機構不存在</translation>
    </message>
    <message>
        <source>The platform organization already exists</source>
        <translation>平臺機構已存在</translation>
    </message>
    <message>
        <source>The platform organization information does not exist</source>
        <translation>平臺機構資訊不存在</translation>
    </message>
    <message>
        <source>The approval does not exist</source>
        <translation>審批不存在</translation>
    </message>
    <message>
        <source>The approval already exists</source>
        <translation>審批已存在</translation>
    </message>
    <message>
        <source>The approval is already finished</source>
        <translation>審批已完成</translation>
    </message>
    <message>
        <source>The approval is in progress</source>
        <translation>審批正在進行中</translation>
    </message>
    <message>
        <source>Invalid approval level</source>
        <translation>審批級別無效</translation>
    </message>
    <message>
        <source>The approval level is too low</source>
        <translation>審批級別過低</translation>
    </message>
    <message>
        <source>The number of approvals has reached the limit</source>
        <translation>審批數已達上限</translation>
    </message>
    <message>
        <source>Invalid approval type</source>
        <translation>審批型別無效</translation>
    </message>
    <message>
        <source>The phone verification code does not exist</source>
        <translation>手機驗證碼不存在</translation>
    </message>
    <message>
        <source>The phone verification code already exists</source>
        <translation>手機驗證碼已存在</translation>
    </message>
    <message>
        <source>Sending the phone verification code failed</source>
        <translation>傳送手機驗證碼失敗</translation>
    </message>
    <message>
        <source>The phone verification code does not match</source>
        <translation>手機驗證碼不匹配</translation>
    </message>
    <message>
        <source>The user server is offline</source>
        <translation>使用者伺服器離線</translation>
    </message>
    <message>
        <source>Unknown user server</source>
        <translation>未知的使用者伺服器</translation>
    </message>
    <message>
        <source>The conference center server is offline</source>
        <translation>會議中心伺服器離線</translation>
    </message>
    <message>
        <source>No conference center server available</source>
        <translation>沒有可用的會議中心伺服器</translation>
    </message>
    <message>
        <source>The conference access server is offline</source>
        <translation>會議接入伺服器離線</translation>
    </message>
    <message>
        <source>No conference access server available</source>
        <translation>沒有可用的會議接入伺服器</translation>
    </message>
    <message>
        <source>The platform center server is offline</source>
        <translation>平臺中心伺服器離線</translation>
    </message>
    <message>
        <source>The authorization relay server is offline</source>
        <translation>授權中轉伺服器離線</translation>
    </message>
    <message>
        <source>The upgrade center server is offline</source>
        <translation>升級中心伺服器離線</translation>
    </message>
    <message>
        <source>The organization does not exist</source>
        <translation>機構不存在</translation>
    </message>
    <message>
        <source>The organization already exists</source>
        <translation>機構已存在</translation>
    </message>
    <message>
        <source>Invalid organization type</source>
        <translation>機構型別無效</translation>
    </message>
    <message>
        <source>Invalid organization ID</source>
        <translation>機構 ID 無效</translation>
    </message>
    <message>
        <source>Initializing the organization data failed</source>
        <translation>初始化機構資料失敗</translation>
    </message>
    <message>
        <source>No organization authority</source>
        <translation>沒有機構許可權</translation>
    </message>
    <message>
        <source>Allocating the organization binding ID failed</source>
        <translation>分配機構繫結 ID 失敗</translation>
    </message>
    <message>
        <source>The organization is not activated</source>
        <translation>機構未啟用</translation>
    </message>
    <message>
        <source>The organization is frozen</source>
        <translation>機構已凍結</translation>
    </message>
    <message>
        <source>The organization is disabled</source>
        <translation>機構已禁用</translation>
    </message>
    <message>
        <source>The organization is abnormal</source>
        <translation>機構狀態異常</translation>
    </message>
    <message>
        <source>The department does not exist</source>
        <translation>部門不存在</translation>
    </message>
    <message>
        <source>The department already exists</source>
        <translation>部門已存在</translation>
    </message>
    <message>
        <source>The parent department does not exist</source>
        <translation>上級部門不存在</translation>
    </message>
    <message>
        <source>The parent department is the same</source>
        <translation>上級部門相同</translation>
    </message>
    <message>
        <source>Already in the parent department</source>
        <translation>已在上級部門中</translation>
    </message>
    <message>
        <source>The department information does not exist</source>
        <translation>部門資訊不存在</translation>
    </message>
    <message>
        <source>The top department does not exist</source>
        <translation>頂級部門不存在</translation>
    </message>
    <message>
        <source>The top department cannot be removed</source>
        <translation>不能刪除頂級部門</translation>
    </message>
    <message>
        <source>The top department cannot be moved</source>
        <translation>不能移動頂級部門</translation>
    </message>
    <message>
        <source>The department has sub nodes</source>
        <translation>部門有下級節點</translation>
    </message>
    <message>
        <source>This is the last node</source>
        <translation>這是最後一個節點</translation>
    </message>
    <message>
        <source>The node is not in the department</source>
        <translation>該節點不在此部門中</translation>
    </message>
    <message>
        <source>The number of departments has reached the limit</source>
        <translation>部門數已達上限</translation>
    </message>
    <message>
        <source>The number of department levels has reached the limit</source>
        <translation>部門層級數已達上限</translation>
    </message>
    <message>
        <source>The account does not exist</source>
        <translation>帳號不存在</translation>
    </message>
    <message>
        <source>The account already exists</source>
        <translation>帳號已存在</translation>
    </message>
    <message>
        <source>The account information does not exist</source>
        <translation>帳號資訊不存在</translation>
    </message>
    <message>
        <source>The default account cannot be removed</source>
        <translation>不能刪除預設帳號</translation>
    </message>
    <message>
        <source>The administrator is bound to an account</source>
        <translation>管理員已繫結帳號</translation>
    </message>
    <message>
        <source>The number of accounts has reached the limit</source>
        <translation>帳號數已達上限</translation>
    </message>
    <message>
        <source>The account is not activated</source>
        <translation>帳號未啟用</translation>
    </message>
    <message>
        <source>The account is frozen</source>
        <translation>帳號已凍結</translation>
    </message>
    <message>
        <source>The account is disabled</source>
        <translation>帳號已禁用</translation>
    </message>
    <message>
        <source>The account is abnormal</source>
        <translation>帳號狀態異常</translation>
    </message>
    <message>
        <source>The number of logins has reached the limit</source>
        <translation>登入數已達上限</translation>
    </message>
    <message>
        <source>The department administrator does not exist</source>
        <translation>部門管理員不存在</translation>
    </message>
    <message>
        <source>The department administrator already exists</source>
        <translation>部門管理員已存在</translation>
    </message>
    <message>
        <source>No department authority</source>
        <translation>沒有部門許可權</translation>
    </message>
    <message>
        <source>Invalid department conference room ID</source>
        <translation>部門會議室 ID 無效</translation>
    </message>
    <message>
        <source>The department conference room does not exist</source>
        <translation>部門會議室不存在</translation>
    </message>
    <message>
        <source>The department conference room already exists</source>
        <translation>部門會議室已存在</translation>
    </message>
    <message>
        <source>The department conference room information does not exist</source>
        <translation>部門會議室資訊不存在</translation>
    </message>
    <message>
        <source>The number of department conference rooms has reached the limit</source>
        <translation>部門會議室數已達上限</translation>
    </message>
    <message>
        <source>Invalid appointment conference room ID</source>
        <translation>預約會議室 ID 無效</translation>
    </message>
    <message>
        <source>The appointment conference room does not exist</source>
        <translation>預約會議室不存在</translation>
    </message>
    <message>
        <source>The appointment conference room already exists</source>
        <translation>預約會議室已存在</translation>
    </message>
    <message>
        <source>The appointment conference room information does not exist</source>
        <translation>預約會議室資訊不存在</translation>
    </message>
    <message>
        <source>The number of appointment conference rooms has reached the limit</source>
        <translation>預約會議室數已達上限</translation>
    </message>
    <message>
        <source>Invalid meeting notice</source>
        <translation>會議通知無效</translation>
    </message>
    <message>
        <source>Invalid meeting notice type</source>
        <translation>會議通知型別無效</translation>
    </message>
    <message>
        <source>The meeting notice does not exist</source>
        <translation>會議通知不存在</translation>
    </message>
    <message>
        <source>The meeting notice already exists</source>
        <translation>會議通知已存在</translation>
    </message>
    <message>
        <source>Invalid verification code type</source>
        <translation>驗證碼型別無效</translation>
    </message>
    <message>
        <source>The verification code does not exist</source>
        <translation>驗證碼不存在</translation>
    </message>
    <message>
        <source>The verification code already exists</source>
        <translation>驗證碼已存在</translation>
    </message>
    <message>
        <source>The verification code is empty</source>
        <translation>驗證碼為空</translation>
    </message>
    <message>
        <source>The verification code belongs to another organization</source>
        <translation>驗證碼屬於其他機構</translation>
    </message>
    <message>
        <source>The verification code belongs to another conference room</source>
        <translation>驗證碼屬於其他會議室</translation>
    </message>
    <message>
        <source>The verification code is of another type</source>
        <translation>驗證碼屬於其他型別</translation>
    </message>
    <message>
        <source>Allocating the verification code failed</source>
        <translation>分配驗證碼失敗</translation>
    </message>
    <message>
        <source>Invalid product ID</source>
        <translation>產品 ID 無效</translation>
    </message>
    <message>
        <source>Invalid product type</source>
        <translation>產品型別無效</translation>
    </message>
    <message>
        <source>Invalid platform type</source>
        <translation>平臺型別無效</translation>
    </message>
    <message>
        <source>Invalid latest upgrade version</source>
        <translation>最新升級版本無效</translation>
    </message>
    <message>
        <source>Invalid upgrade version</source>
        <translation>升級版本無效</translation>
    </message>
    <message>
        <source>Upgrade information does not exist</source>
        <translation>升級資訊不存在</translation>
    </message>
    <message>
        <source>Upgrade information already exists</source>
        <translation>升級資訊已存在</translation>
    </message>
    <message>
        <source>The upgrade has not started</source>
        <translation>升級尚未開始</translation>
    </message>
    <message>
        <source>Upgrading is forbidden</source>
        <translation>禁止升級</translation>
    </message>
    <message>
        <source>The upgrade is ignored</source>
        <translation>已忽略此次升級</translation>
    </message>
    <message>
        <source>It&apos;s the latest version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>The conference organization does not exist</source>
        <translation>會議機構不存在</translation>
    </message>
    <message>
        <source>The conference organization already exists</source>
        <translation>會議機構已存在</translation>
    </message>
    <message>
        <source>The conference room already exists</source>
        <translation>會議室已存在</translation>
    </message>
    <message>
        <source>The conference room data does not exist</source>
        <translation>會議室資料不存在</translation>
    </message>
    <message>
        <source>No conference authority</source>
        <translation>沒有會議許可權</translation>
    </message>
    <message>
        <source>The meeting has not begun</source>
        <translation>會議尚未開始</translation>
    </message>
    <message>
        <source>The meeting has expired</source>
        <translation>會議已過期</translation>
    </message>
    <message>
        <source>The number of conference rooms has reached the limit</source>
        <translation>會議室數已達上限</translation>
    </message>
    <message>
        <source>Invalid conference business</source>
        <translation>會議業務無效</translation>
    </message>
    <message>
        <source>The conference business does not exist</source>
        <translation>會議業務不存在</translation>
    </message>
    <message>
        <source>The conference business already exists</source>
        <translation>會議業務已存在</translation>
    </message>
    <message>
        <source>No conference business available</source>
        <translation>沒有可用的會議業務</translation>
    </message>
    <message>
        <source>The number of concurrent conferences has reached the limit</source>
        <translation>併發會議數已達上限</translation>
    </message>
    <message>
        <source>The number of concurrent PC boxes has reached the limit</source>
        <translation>併發 PC 終端數已達上限</translation>
    </message>
    <message>
        <source>The number of concurrent Android boxes has reached the limit</source>
        <translation>併發 Android 終端數已達上限</translation>
    </message>
    <message>
        <source>The number of concurrent Linux desktops has reached the limit</source>
        <translation>併發 Linux 桌面數已達上限</translation>
    </message>
    <message>
        <source>The business has not been approved</source>
        <translation>業務尚未獲批</translation>
    </message>
    <message>
        <source>The department visitor already exists</source>
        <translation>部門訪客已存在</translation>
    </message>
</context>
</TS>
