<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>Unable to connect to the server</source>
        <translation>Unable to connect to the server</translation>
    </message>
    <message>
        <source>Network connection lost</source>
        <translation>Network connection lost</translation>
    </message>
    <message>
        <source>Network connection refused</source>
        <translation>Network connection refused</translation>
    </message>
    <message>
        <source>Invalid server address</source>
        <translation>Invalid server address</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>DNS resolution timeout</source>
        <translation>DNS resolution timeout</translation>
    </message>
    <message>
        <source>Conference false</source>
        <translation>Conference false</translation>
    </message>
    <message>
        <source>Password error</source>
        <translation>Password error</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>The access server is not ready to reach the center server</source>
        <translation>The access server is not ready to reach the center server</translation>
    </message>
    <message>
        <source>Not initialized</source>
        <translation>Not initialized</translation>
    </message>
    <message>
        <source>Operation timed out</source>
        <translation>Operation timed out</translation>
    </message>
    <message>
        <source>The conference room does not exist</source>
        <translation>The conference room does not exist</translation>
    </message>
    <message>
        <source>The video server is not ready</source>
        <translation>The video server is not ready</translation>
    </message>
    <message>
        <source>The voice server is not ready</source>
        <translation>The voice server is not ready</translation>
    </message>
    <message>
        <source>The whiteboard server is not ready</source>
        <translation>The whiteboard server is not ready</translation>
    </message>
    <message>
        <source>The desktop share server is not ready</source>
        <translation>The desktop share server is not ready</translation>
    </message>
    <message>
        <source>The user is already in the conference room</source>
        <translation>The user is already in the conference room</translation>
    </message>
    <message>
        <source>The user is no longer in the conference room</source>
        <translation>The user is no longer in the conference room</translation>
    </message>
    <message>
        <source>The conference room is full</source>
        <translation>The conference room is full</translation>
    </message>
    <message>
        <source>Speak status error</source>
        <translation>Speak status error</translation>
    </message>
    <message>
        <source>Data operation status error</source>
        <translation>Data operation status error</translation>
    </message>
    <message>
        <source>Synchronization status error</source>
        <translation>Synchronization status error</translation>
    </message>
    <message>
        <source>Administrator status error</source>
        <translation>Administrator status error</translation>
    </message>
    <message>
        <source>Someone else is already synchronizing</source>
        <translation>Someone else is already synchronizing</translation>
    </message>
    <message>
        <source>No administrator privilege</source>
        <translation>No administrator privilege</translation>
    </message>
    <message>
        <source>The number of speakers has reached the limit</source>
        <translation>The number of speakers has reached the limit</translation>
    </message>
    <message>
        <source>Conference room status error</source>
        <translation>Conference room status error</translation>
    </message>
    <message>
        <source>Desktop share status error</source>
        <translation>Desktop share status error</translation>
    </message>
    <message>
        <source>Someone else is already sharing the desktop</source>
        <translation>Someone else is already sharing the desktop</translation>
    </message>
    <message>
        <source>The conference protocol version does not match</source>
        <translation>The conference protocol version does not match</translation>
    </message>
    <message>
        <source>Playback status error</source>
        <translation>Playback status error</translation>
    </message>
    <message>
        <source>Desktop control status error</source>
        <translation>Desktop control status error</translation>
    </message>
    <message>
        <source>The conference room is locked</source>
        <translation>The conference room is locked</translation>
    </message>
    <message>
        <source>The camera is invalid</source>
        <translation>The camera is invalid</translation>
    </message>
    <message>
        <source>User type error</source>
        <translation>User type error</translation>
    </message>
    <message>
        <source>Waiting for the host to let you in</source>
        <translation>Waiting for the host to let you in</translation>
    </message>
    <message>
        <source>The host refused your entry</source>
        <translation>The host refused your entry</translation>
    </message>
    <message>
        <source>You are not on the attendee list of this conference</source>
        <translation>You are not on the attendee list of this conference</translation>
    </message>
    <message>
        <source>The data server is not ready</source>
        <translation>The data server is not ready</translation>
    </message>
    <message>
        <source>File download error</source>
        <translation>File download error</translation>
    </message>
    <message>
        <source>The download task does not exist</source>
        <translation>The download task does not exist</translation>
    </message>
    <message>
        <source>The download task already exists</source>
        <translation>The download task already exists</translation>
    </message>
    <message>
        <source>The upload task already exists</source>
        <translation>The upload task already exists</translation>
    </message>
    <message>
        <source>The upload task does not exist</source>
        <translation>The upload task does not exist</translation>
    </message>
    <message>
        <source>File upload error</source>
        <translation>File upload error</translation>
    </message>
    <message>
        <source>Upload status error</source>
        <translation>Upload status error</translation>
    </message>
    <message>
        <source>The group does not exist</source>
        <translation>The group does not exist</translation>
    </message>
    <message>
        <source>The group already exists</source>
        <translation>The group already exists</translation>
    </message>
    <message>
        <source>The number of groups has reached the limit</source>
        <translation>The number of groups has reached the limit</translation>
    </message>
    <message>
        <source>You are already in the group</source>
        <translation>You are already in the group</translation>
    </message>
    <message>
        <source>The group discussion has stopped</source>
        <translation>The group discussion has stopped</translation>
    </message>
    <message>
        <source>Cloud platform false</source>
        <translation>Cloud platform false</translation>
    </message>
    <message>
        <source>Internal exception</source>
        <translation>Internal exception</translation>
    </message>
    <message>
        <source>Insufficient memory</source>
        <translation>Insufficient memory</translation>
    </message>
    <message>
        <source>Serialization error</source>
        <translation>Serialization error</translation>
    </message>
    <message>
        <source>IO initialization error</source>
        <translation>IO initialization error</translation>
    </message>
    <message>
        <source>IO handler initialization error</source>
        <translation>IO handler initialization error</translation>
    </message>
    <message>
        <source>Domain name resolution failed</source>
        <translation>Domain name resolution failed</translation>
    </message>
    <message>
        <source>Speed test failed</source>
        <translation>Speed test failed</translation>
    </message>
    <message>
        <source>Already connected</source>
        <translation>Already connected</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Dynamic authorization code error</source>
        <translation>Dynamic authorization code error</translation>
    </message>
    <message>
        <source>Data encryption failed</source>
        <translation>Data encryption failed</translation>
    </message>
    <message>
        <source>Data decryption failed</source>
        <translation>Data decryption failed</translation>
    </message>
    <message>
        <source>Invalid parameter</source>
        <translation>Invalid parameter</translation>
    </message>
    <message>
        <source>Unknown client type</source>
        <translation>Unknown client type</translation>
    </message>
    <message>
        <source>Configuration file error</source>
        <translation>Configuration file error</translation>
    </message>
    <message>
        <source>Invalid token</source>
        <translation>Invalid token</translation>
    </message>
    <message>
        <source>The token has expired</source>
        <translation>The token has expired</translation>
    </message>
    <message>
        <source>The token does not match</source>
        <translation>The token does not match</translation>
    </message>
    <message>
        <source>Invalid dynamic key</source>
        <translation>Invalid dynamic key</translation>
    </message>
    <message>
        <source>Already online</source>
        <translation>Already online</translation>
    </message>
    <message>
        <source>Already offline</source>
        <translation>Already offline</translation>
    </message>
    <message>
        <source>Please log in first</source>
        <translation>Please log in first</translation>
    </message>
    <message>
        <source>Invalid connection data</source>
        <translation>Invalid connection data</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>System time error</source>
        <translation>System time error</translation>
    </message>
    <message>
        <source>Server data error</source>
        <translation>Server data error</translation>
    </message>
    <message>
        <source>Client data error</source>
        <translation>Client data error</translation>
    </message>
    <message>
        <source>Database task error</source>
        <translation>Database task error</translation>
    </message>
    <message>
        <source>No search result</source>
        <translation>No search result</translation>
    </message>
    <message>
        <source>Invalid search page</source>
        <translation>Invalid search page</translation>
    </message>
    <message>
        <source>Already initialized</source>
        <translation>Already initialized</translation>
    </message>
    <message>
        <source>JSON text error</source>
        <translation>JSON text error</translation>
    </message>
    <message>
        <source>The old password is wrong</source>
        <translation>The old password is wrong</translation>
    </message>
    <message>
        <source>The new password is the same as the old one</source>
        <translation>The new password is the same as the old one</translation>
    </message>
    <message>
        <source>The password is empty</source>
        <translation>The password is empty</translation>
    </message>
    <message>
        <source>Logging in, please wait</source>
        <translation>Logging in, please wait</translation>
    </message>
    <message>
        <source>Login is forbidden</source>
        <translation>Login is forbidden</translation>
    </message>
    <message>
        <source>The bound ID already exists</source>
        <translation>The bound ID already exists</translation>
    </message>
    <message>
        <source>The bound account already exists</source>
        <translation>The bound account already exists</translation>
    </message>
    <message>
        <source>The bound phone number already exists</source>
        <translation>The bound phone number already exists</translation>
    </message>
    <message>
        <source>The bound email address already exists</source>
        <translation>The bound email address already exists</translation>
    </message>
    <message>
        <source>Invalid binding type</source>
        <translation>Invalid binding type</translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>Invalid type</translation>
    </message>
    <message>
        <source>Version not supported</source>
        <translation>Version not supported</translation>
    </message>
    <message>
        <source>No permission for this operation</source>
        <translation>No permission for this operation</translation>
    </message>
    <message>
        <source>Beyond the scope of authority</source>
        <translation>Beyond the scope of authority</translation>
    </message>
    <message>
        <source>Connecting, please wait</source>
        <translation>Connecting, please wait</translation>
    </message>
    <message>
        <source>You cannot modify yourself</source>
        <translation>You cannot modify yourself</translation>
    </message>
    <message>
        <source>Logged in on another client</source>
        <translation>Logged in on another client</translation>
    </message>
    <message>
        <source>Forced offline</source>
        <translation>Forced offline</translation>
    </message>
    <message>
        <source>The client version is too low</source>
        <translation>The client version is too low</translation>
    </message>
    <message>
        <source>Unknown database error</source>
        <translation>Unknown database error</translation>
    </message>
    <message>
        <source>The database is closed</source>
        <translation>The database is closed</translation>
    </message>
    <message>
        <source>Database error</source>
        <translation>Database error</translation>
    </message>
    <message>
        <source>The database is busy</source>
        <translation>The database is busy</translation>
    </message>
    <message>
        <source>The database is locked</source>
        <translation>The database is locked</translation>
    </message>
    <message>
        <source>Insufficient database memory</source>
        <translation>Insufficient database memory</translation>
    </message>
    <message>
        <source>The database is read-only</source>
        <translation>The database is read-only</translation>
    </message>
    <message>
        <source>Database IO error</source>
        <translation>Database IO error</translation>
    </message>
    <message>
        <source>No database record</source>
        <translation>No database record</translation>
    </message>
    <message>
        <source>Database query failed</source>
        <translation>Database query failed</translation>
    </message>
    <message>
        <source>Database field count error</source>
        <translation>Database field count error</translation>
    </message>
    <message>
        <source>The database is not connected</source>
        <translation>The database is not connected</translation>
    </message>
    <message>
        <source>Invalid platform management group</source>
        <translation>Invalid platform management group</translation>
    </message>
    <message>
        <source>The platform management group does not exist</source>
        <translation>The platform management group does not exist</translation>
    </message>
    <message>
        <source>The platform management group already exists</source>
        <translation>The platform management group already exists</translation>
    </message>
    <message>
        <source>The top platform management group does not exist</source>
        <translation>The top platform management group does not exist</translation>
    </message>
    <message>
        <source>The parent platform management group does not exist</source>
        <translation>The parent platform management group does not exist</translation>
    </message>
    <message>
        <source>The platform management group has sub nodes</source>
        <translation>The platform management group has sub nodes</translation>
    </message>
    <message>
        <source>Not a sub node of the platform management group</source>
        <translation>Not a sub node of the platform management group</translation>
    </message>
    <message>
        <source>The top platform management group cannot be removed</source>
        <translation>The top platform management group cannot be removed</translation>
    </message>
    <message>
        <source>The parent platform management group differs</source>
        <translation>The parent platform management group differs</translation>
    </message>
    <message>
        <source>The parent platform management group is the same</source>
        <translation>The parent platform management group is the same</translation>
    </message>
    <message>
        <source>Invalid platform management account</source>
        <translation>Invalid platform management account</translation>
    </message>
    <message>
        <source>The platform management account does not exist</source>
        <translation>The platform management account does not exist</translation>
    </message>
    <message>
        <source>The platform management account already exists</source>
        <translation>The platform management account already exists</translation>
    </message>
    <message>
        <source>No platform management authority</source>
        <translation>No platform management authority</translation>
    </message>
    <message>
        <source>The platform administrator cannot be removed</source>
        <translation>The platform administrator cannot be removed</translation>
    </message>
    <message>
        <source>The platform administrator is bound to an account</source>
        <translation>The platform administrator is bound to an account</translation>
    </message>
    <message>
        <source>The platform administrator cannot be moved</source>
        <translation>The platform administrator cannot be moved</translation>
    </message>
    <message>
        <source>The platform owner cannot be moved</source>
        <translation>The platform owner cannot be moved</translation>
    </message>
    <message>
        <source>Already in the platform management group</source>
        <translation>Already in the platform management group</translation>
    </message>
    <message>
        <source>Already bound to an organization account</source>
        <translation>Already bound to an organization account</translation>
    </message>
    <message>
        <source>Not bound to an organization account</source>
        <translation>Not bound to an organization account</translation>
    </message>
    <message>
        <source>Invalid platform group</source>
        <translation>Invalid platform group</translation>
    </message>
    <message>
        <source>The platform group does not exist</source>
        <translation>The platform group does not exist</translation>
    </message>
    <message>
        <source>The platform group already exists</source>
        <translation>The platform group already exists</translation>
    </message>
    <message>
        <source>The platform has sub platforms</source>
        <translation>The platform has sub platforms</translation>
    </message>
    <message>
        <source>Invalid platform</source>
        <translation>Invalid platform</translation>
    </message>
    <message>
        <source>The platform does not exist</source>
        <translation>The platform does not exist</translation>
    </message>
    <message>
        <source>The platform already exists</source>
        <translation>The platform already exists</translation>
    </message>
    <message>
        <source>The platform is frozen</source>
        <translation>The platform is frozen</translation>
    </message>
    <message>
        <source>Invalid server</source>
        <translation>Invalid server</translation>
    </message>
    <message>
        <source>The server does not exist</source>
        <translation>The server does not exist</translation>
    </message>
    <message>
        <source>The server already exists</source>
        <translation>The server already exists</translation>
    </message>
    <message>
        <source>No user server available</source>
        <translation>No user server available</translation>
    </message>
    <message>
        <source>Invalid server type</source>
        <translation>Invalid server type</translation>
    </message>
    <message>
        <source>Invalid platform organization</source>
        <translation>Invalid platform organization</translation>
    </message>
    <message>
        <source>The platform organization does not exist</source>
        <translation>The platform organization does not exist</translation>
    </message>
    <message>
        <source>The platform organization already exists</source>
        <translation>The platform organization already exists</translation>
    </message>
    <message>
        <source>The platform organization information does not exist</source>
        <translation>The platform organization information does not exist</translation>
    </message>
    <message>
        <source>The approval does not exist</source>
        <translation>The approval does not exist</translation>
    </message>
    <message>
        <source>The approval already exists</source>
        <translation>The approval already exists</translation>
    </message>
    <message>
        <source>The approval is already finished</source>
        <translation>The approval is already finished</translation>
    </message>
    <message>
        <source>The approval is in progress</source>
        <translation>The approval is in progress</translation>
    </message>
    <message>
        <source>Invalid approval level</source>
        <translation>Invalid approval level</translation>
    </message>
    <message>
        <source>The approval level is too low</source>
        <translation>The approval level is too low</translation>
    </message>
    <message>
        <source>The number of approvals has reached the limit</source>
        <translation>The number of approvals has reached the limit</translation>
    </message>
    <message>
        <source>Invalid approval type</source>
        <translation>Invalid approval type</translation>
    </message>
    <message>
        <source>The phone verification code does not exist</source>
        <translation>The phone verification code does not exist</translation>
    </message>
    <message>
        <source>The phone verification code already exists</source>
        <translation>The phone verification code already exists</translation>
    </message>
    <message>
        <source>Sending the phone verification code failed</source>
        <translation>Sending the phone verification code failed</translation>
    </message>
    <message>
        <source>The phone verification code does not match</source>
        <translation>The phone verification code does not match</translation>
    </message>
    <message>
        <source>The user server is offline</source>
        <translation>The user server is offline</translation>
    </message>
    <message>
        <source>Unknown user server</source>
        <translation>Unknown user server</translation>
    </message>
    <message>
        <source>The conference center server is offline</source>
        <translation>The conference center server is offline</translation>
    </message>
    <message>
        <source>No conference center server available</source>
        <translation>No conference center server available</translation>
    </message>
    <message>
        <source>The conference access server is offline</source>
        <translation>The conference access server is offline</translation>
    </message>
    <message>
        <source>No conference access server available</source>
        <translation>No conference access server available</translation>
    </message>
    <message>
        <source>The platform center server is offline</source>
        <translation>The platform center server is offline</translation>
    </message>
    <message>
        <source>The authorization relay server is offline</source>
        <translation>The authorization relay server is offline</translation>
    </message>
    <message>
        <source>The upgrade center server is offline</source>
        <translation>The upgrade center server is offline</translation>
    </message>
    <message>
        <source>The organization does not exist</source>
        <translation>The organization does not exist</translation>
    </message>
    <message>
        <source>The organization already exists</source>
        <translation>The organization already exists</translation>
    </message>
    <message>
        <source>Invalid organization type</source>
        <translation>Invalid organization type</translation>
    </message>
    <message>
        <source>Invalid organization ID</source>
        <translation>Invalid organization ID</translation>
    </message>
    <message>
        <source>Initializing the organization data failed</source>
        <translation>Initializing the organization data failed</translation>
    </message>
    <message>
        <source>No organization authority</source>
        <translation>No organization authority</translation>
    </message>
    <message>
        <source>Allocating the organization binding ID failed</source>
        <translation>Allocating the organization binding ID failed</translation>
    </message>
    <message>
        <source>The organization is not activated</source>
        <translation>The organization is not activated</translation>
    </message>
    <message>
        <source>The organization is frozen</source>
        <translation>The organization is frozen</translation>
    </message>
    <message>
        <source>The organization is disabled</source>
        <translation>The organization is disabled</translation>
    </message>
    <message>
        <source>The organization is abnormal</source>
        <translation>The organization is abnormal</translation>
    </message>
    <message>
        <source>The department does not exist</source>
        <translation>The department does not exist</translation>
    </message>
    <message>
        <source>The department already exists</source>
        <translation>The department already exists</translation>
    </message>
    <message>
        <source>The parent department does not exist</source>
        <translation>The parent department does not exist</translation>
    </message>
    <message>
        <source>The parent department is the same</source>
        <translation>The parent department is the same</translation>
    </message>
    <message>
        <source>Already in the parent department</source>
        <translation>Already in the parent department</translation>
    </message>
    <message>
        <source>The department information does not exist</source>
        <translation>The department information does not exist</translation>
    </message>
    <message>
        <source>The top department does not exist</source>
        <translation>The top department does not exist</translation>
    </message>
    <message>
        <source>The top department cannot be removed</source>
        <translation>The top department cannot be removed</translation>
    </message>
    <message>
        <source>The top department cannot be moved</source>
        <translation>The top department cannot be moved</translation>
    </message>
    <message>
        <source>The department has sub nodes</source>
        <translation>The department has sub nodes</translation>
    </message>
    <message>
        <source>This is the last node</source>
        <translation>This is the last node</translation>
    </message>
    <message>
        <source>The node is not in the department</source>
        <translation>The node is not in the department</translation>
    </message>
    <message>
        <source>The number of departments has reached the limit</source>
        <translation>The number of departments has reached the limit</translation>
    </message>
    <message>
        <source>The number of department levels has reached the limit</source>
        <translation>The number of department levels has reached the limit</translation>
    </message>
    <message>
        <source>The account does not exist</source>
        <translation>The account does not exist</translation>
    </message>
    <message>
        <source>The account already exists</source>
        <translation>The account already exists</translation>
    </message>
    <message>
        <source>The account information does not exist</source>
        <translation>The account information does not exist</translation>
    </message>
    <message>
        <source>The default account cannot be removed</source>
        <translation>The default account cannot be removed</translation>
    </message>
    <message>
        <source>The administrator is bound to an account</source>
        <translation>The administrator is bound to an account</translation>
    </message>
    <message>
        <source>The number of accounts has reached the limit</source>
        <translation>The number of accounts has reached the limit</translation>
    </message>
    <message>
        <source>The account is not activated</source>
        <translation>The account is not activated</translation>
    </message>
    <message>
        <source>The account is frozen</source>
        <translation>The account is frozen</translation>
    </message>
    <message>
        <source>The account is disabled</source>
        <translation>The account is disabled</translation>
    </message>
    <message>
        <source>The account is abnormal</source>
        <translation>The account is abnormal</translation>
    </message>
    <message>
        <source>The number of logins has reached the limit</source>
        <translation>The number of logins has reached the limit</translation>
    </message>
    <message>
        <source>The department administrator does not exist</source>
        <translation>The department administrator does not exist</translation>
    </message>
    <message>
        <source>The department administrator already exists</source>
        <translation>The department administrator already exists</translation>
    </message>
    <message>
        <source>No department authority</source>
        <translation>No department authority</translation>
    </message>
    <message>
        <source>Invalid department conference room ID</source>
        <translation>Invalid department conference room ID</translation>
    </message>
    <message>
        <source>The department conference room does not exist</source>
        <translation>The department conference room does not exist</translation>
    </message>
    <message>
        <source>The department conference room already exists</source>
        <translation>The department conference room already exists</translation>
    </message>
    <message>
        <source>The department conference room information does not exist</source>
        <translation>The department conference room information does not exist</translation>
    </message>
    <message>
        <source>The number of department conference rooms has reached the limit</source>
        <translation>The number of department conference rooms has reached the limit</translation>
    </message>
    <message>
        <source>Invalid appointment conference room ID</source>
        <translation>Invalid appointment conference room ID</translation>
    </message>
    <message>
        <source>The appointment conference room does not exist</source>
        <translation>The appointment conference room does not exist</translation>
    </message>
    <message>
        <source>The appointment conference room already exists</source>
        <translation>The appointment conference room already exists</translation>
    </message>
    <message>
        <source>The appointment conference room information does not exist</source>
        <translation>The appointment conference room information does not exist</translation>
    </message>
    <message>
        <source>The number of appointment conference rooms has reached the limit</source>
        <translation>The number of appointment conference rooms has reached the limit</translation>
    </message>
    <message>
        <source>Invalid meeting notice</source>
        <translation>Invalid meeting notice</translation>
    </message>
    <message>
        <source>Invalid meeting notice type</source>
        <translation>Invalid meeting notice type</translation>
    </message>
    <message>
        <source>The meeting notice does not exist</source>
        <translation>The meeting notice does not exist</translation>
    </message>
    <message>
        <source>The meeting notice already exists</source>
        <translation>The meeting notice already exists</translation>
    </message>
    <message>
        <source>Invalid verification code type</source>
        <translation>Invalid verification code type</translation>
    </message>
    <message>
        <source>The verification code does not exist</source>
        <translation>The verification code does not exist</translation>
    </message>
    <message>
        <source>The verification code already exists</source>
        <translation>The verification code already exists</translation>
    </message>
    <message>
        <source>The verification code is empty</source>
        <translation>The verification code is empty</translation>
    </message>
    <message>
        <source>The verification code belongs to another organization</source>
        <translation>The verification code belongs to another organization</translation>
    </message>
    <message>
        <source>The verification code belongs to another conference room</source>
        <translation>The verification code belongs to another conference room</translation>
    </message>
    <message>
        <source>The verification code is of another type</source>
        <translation>The verification code is of another type</translation>
    </message>
    <message>
        <source>Allocating the verification code failed</source>
        <translation>Allocating the verification code failed</translation>
    </message>
    <message>
        <source>Invalid product ID</source>
        <translation>Invalid product ID</translation>
    </message>
    <message>
        <source>Invalid product type</source>
        <translation>Invalid product type</translation>
    </message>
    <message>
        <source>Invalid platform type</source>
        <translation>Invalid platform type</translation>
    </message>
    <message>
        <source>Invalid latest upgrade version</source>
        <translation>Invalid latest upgrade version</translation>
    </message>
    <message>
        <source>Invalid upgrade version</source>
        <translation>Invalid upgrade version</translation>
    </message>
    <message>
        <source>Upgrade information does not exist</source>
        <translation>Upgrade information does not exist</translation>
    </message>
    <message>
        <source>Upgrade information already exists</source>
        <translation>Upgrade information already exists</translation>
    </message>
    <message>
        <source>The upgrade has not started</source>
        <translation>The upgrade has not started</translation>
    </message>
    <message>
        <source>Upgrading is forbidden</source>
        <translation>Upgrading is forbidden</translation>
    </message>
    <message>
        <source>The upgrade is ignored</source>
        <translation>The upgrade is ignored</translation>
    </message>
    <message>
        <source>It&apos;s the latest version</source>
        <translation>It&apos;s the latest version</translation>
    </message>
    <message>
        <source>The conference organization does not exist</source>
        <translation>The conference organization does not exist</translation>
    </message>
    <message>
        <source>The conference organization already exists</source>
        <translation>The conference organization already exists</translation>
    </message>
    <message>
        <source>The conference room already exists</source>
        <translation>The conference room already exists</translation>
    </message>
    <message>
        <source>The conference room data does not exist</source>
        <translation>The conference room data does not exist</translation>
    </message>
    <message>
        <source>No conference authority</source>
        <translation>No conference authority</translation>
    </message>
    <message>
        <source>The meeting has not begun</source>
        <translation>The meeting has not begun</translation>
    </message>
    <message>
        <source>The meeting has expired</source>
        <translation>The meeting has expired</translation>
    </message>
    <message>
        <source>The number of conference rooms has reached the limit</source>
        <translation>The number of conference rooms has reached the limit</translation>
    </message>
    <message>
        <source>Invalid conference business</source>
        <translation>Invalid conference business</translation>
    </message>
    <message>
        <source>The conference business does not exist</source>
        <translation>The conference business does not exist</translation>
    </message>
    <message>
        <source>The conference business already exists</source>
        <translation>The conference business already exists</translation>
    </message>
    <message>
        <source>No conference business available</source>
        <translation>No conference business available</translation>
    </message>
    <message>
        <source>The number of concurrent conferences has reached the limit</source>
        <translation>The number of concurrent conferences has reached the limit</translation>
    </message>
    <message>
        <source>The number of concurrent PC boxes has reached the limit</source>
        <translation>The number of concurrent PC boxes has reached the limit</translation>
    </message>
    <message>
        <source>The number of concurrent Android boxes has reached the limit</source>
        <translation>The number of concurrent Android boxes has reached the limit</translation>
    </message>
    <message>
        <source>The number of concurrent Linux desktops has reached the limit</source>
        <translation>The number of concurrent Linux desktops has reached the limit</translation>
    </message>
    <message>
        <source>The business has not been approved</source>
        <translation>The business has not been approved</translation>
    </message>
    <message>
        <source>The department visitor already exists</source>
        <translation>The department visitor already exists</translation>
    </message>
</context>
</TS>
