// The program's own error codes: ERROR_CODE(name, code, English text) for a
// code with a user text, ERROR_CODE_NO_TEXT(name, code) for one that only
// has a name. The texts are translation sources (context "QObject"); the
// list is included several times with different definitions of the macros,
// so it has no include guard.

// The conference servers' codes, -2000 to -9999.
ERROR_CODE(FAILED, -2000, "Conference false")
ERROR_CODE_NO_TEXT(CLUSTER_GROUP_ID, -2001)
ERROR_CODE_NO_TEXT(CLUSTER_ACCESS_SERVER_ID, -2002)
ERROR_CODE_NO_TEXT(USER_NAME, -2003)
ERROR_CODE(PASSWORD, -2004, "Password error")
ERROR_CODE(WAIT, -2005, "Wait")
ERROR_CODE(ACCESS_SERVER_TO_CENTER_SERVER_NO_READY,
           -2006,
           "The access server is not ready to reach the center server")
ERROR_CODE_NO_TEXT(CLUSTER_DATA_SERVER_ID, -2007)
ERROR_CODE_NO_TEXT(ENTRY_CONFERENCE_STATE, -2008)
ERROR_CODE(NET, -2009, "Unable to connect to the server")
ERROR_CODE_NO_TEXT(CLUSTER_GROUP_INFO, -2010)
ERROR_CODE(NO_INIT, -2011, "Not initialized")
ERROR_CODE(OPER_TIMEOUT, -2012, "Operation timed out")
ERROR_CODE(ROOM_NO_EXIST, -2013, "The conference room does not exist")
ERROR_CODE(VIDEO_SERVER_TO_ACCESS_SERVER_NO_READY,
           -2014,
           "The video server is not ready")
ERROR_CODE(VOICE_SERVER_TO_ACCESS_SERVER_NO_READY,
           -2015,
           "The voice server is not ready")
ERROR_CODE(WHITEBOARD_SERVER_TO_ACCESS_SERVER_NO_READY,
           -2016,
           "The whiteboard server is not ready")
ERROR_CODE(DESKTOPSHARE_SERVER_TO_ACCESS_SERVER_NO_READY,
           -2017,
           "The desktop share server is not ready")
ERROR_CODE_NO_TEXT(CONFERENCE_TAG, -2018)
ERROR_CODE(USER_HAS_EXIST, -2019, "The user is already in the conference room")
ERROR_CODE(USER_NO_EXIST, -2020, "The user is no longer in the conference room")
ERROR_CODE(ROOM_FULL, -2021, "The conference room is full")
ERROR_CODE(SPEAK_STATE, -2022, "Speak status error")
ERROR_CODE(DATA_OP_STATE, -2023, "Data operation status error")
ERROR_CODE(SYNC_OP_STATE, -2024, "Synchronization status error")
ERROR_CODE(ADMIN_OP_STATE, -2025, "Administrator status error")
ERROR_CODE(SYNCER_HAS_EXIST, -2026, "Someone else is already synchronizing")
ERROR_CODE(ADMIN_PRIVILEGE, -2027, "No administrator privilege")
ERROR_CODE_NO_TEXT(REG_STATE, -2028)
ERROR_CODE_NO_TEXT(SHOW_STATE, -2029)
ERROR_CODE(SPEAKER_FULL, -2030, "The number of speakers has reached the limit")
ERROR_CODE(ROOM_STATE, -2031, "Conference room status error")
ERROR_CODE(DESKTOPSHARE_STATE, -2032, "Desktop share status error")
ERROR_CODE(EXIST_DESKTOPSHARER,
           -2033,
           "Someone else is already sharing the desktop")
ERROR_CODE(CONF_PROTOCOL_VERSION,
           -2034,
           "The conference protocol version does not match")
ERROR_CODE(PLAYBACK_STATE, -2035, "Playback status error")
ERROR_CODE_NO_TEXT(ACTIVE_DISCONNECT, -2036)
ERROR_CODE(DESKTOPCONTROL_STATE, -2037, "Desktop control status error")
ERROR_CODE(ROOM_LOCK, -2038, "The conference room is locked")
ERROR_CODE(CAMERA_INVALID, -2039, "The camera is invalid")
ERROR_CODE_NO_TEXT(MOUDLE_NO_SUPPORT, -2040)
ERROR_CODE_NO_TEXT(NO_MAIN_SERVER, -2041)
ERROR_CODE(USER_TYPE, -2042, "User type error")
ERROR_CODE(WAIT_ENTRY_LOCK_STATE, -2043, "Waiting for the host to let you in")
ERROR_CODE(REFUSED_ENTRY_LOCK_STATE, -2044, "The host refused your entry")
ERROR_CODE_NO_TEXT(DATA_SERVER_FULL, -2045)
ERROR_CODE(NOT_IN_DEFAULT_ATTENDEE_LIST,
           -2046,
           "You are not on the attendee list of this conference")
ERROR_CODE(DATA_SERVER_TO_ACCESS_SERVER_NO_READY,
           -2047,
           "The data server is not ready")
ERROR_CODE_NO_TEXT(RELOCATE_ROUTER_SERVER, -2048)
ERROR_CODE_NO_TEXT(CONF_VERSION_TYPE, -2049)
ERROR_CODE_NO_TEXT(P2P_NET_STATUS, -2200)
ERROR_CODE_NO_TEXT(EXIST_VOTE_TOPIC, -2302)
ERROR_CODE_NO_TEXT(NO_EXIST_VOTE_TOPIC, -2303)
ERROR_CODE_NO_TEXT(VOTE_TOPIC_NO_START, -2304)
ERROR_CODE_NO_TEXT(VOTE_TOPIC_RUN_STATUS, -2305)
ERROR_CODE_NO_TEXT(HAS_EXIST_RECORD_TASK, -2400)
ERROR_CODE_NO_TEXT(CREATE_RECORD_TASK, -2401)
ERROR_CODE_NO_TEXT(RECORD_FILE, -2402)
ERROR_CODE_NO_TEXT(REOCRD_STATUS, -2403)
ERROR_CODE_NO_TEXT(DAMAGE_RECORD_FILE, -2404)
ERROR_CODE_NO_TEXT(RECORD_FAIL, -2405)
ERROR_CODE_NO_TEXT(HAS_EXIST_PLAY_TASK, -2406)
ERROR_CODE_NO_TEXT(PLAY_STATE, -2407)
ERROR_CODE_NO_TEXT(RECORD_FILE_NO_NEED_REPAIR, -2408)
ERROR_CODE_NO_TEXT(HAS_EXIST_REPAIR_TASK, -2409)
ERROR_CODE(DOWNLOAD_FILE, -2500, "File download error")
ERROR_CODE(NO_EXIST_DOWNLOAD_TASK, -2501, "The download task does not exist")
ERROR_CODE(HAS_EXIST_DOWNLOAD_TASK, -2502, "The download task already exists")
ERROR_CODE_NO_TEXT(DOWNLOAD_FILE_START_POS_VERY_LONG, -2503)
ERROR_CODE_NO_TEXT(DOWNLOAD_FILE_CHANNEL_NO_EXIST, -2504)
ERROR_CODE_NO_TEXT(DOWNLOAD_FILE_CHANNEL_STATE, -2505)
ERROR_CODE(HAS_EXIST_UPLOAD_TASK, -2506, "The upload task already exists")
ERROR_CODE(NO_EXIST_UPLOAD_TASK, -2507, "The upload task does not exist")
ERROR_CODE(UPLOAD_FILE, -2508, "File upload error")
ERROR_CODE(UPLOAD_STATE, -2509, "Upload status error")
ERROR_CODE_NO_TEXT(DOWNLOAD_FILE_PERMS, -2510)
ERROR_CODE_NO_TEXT(DISK_FULL, -2600)
ERROR_CODE(NO_EXIST_GROUP, -2601, "The group does not exist")
ERROR_CODE(HAS_EXIST_GROUP, -2602, "The group already exists")
ERROR_CODE(EXCEED_GROUP_MAX_VALUE,
           -2603,
           "The number of groups has reached the limit")
ERROR_CODE(REPEAT_ENTRY_GROUP, -2604, "You are already in the group")
ERROR_CODE(GROUP_STOPED, -2605, "The group discussion has stopped")

// The cloud platform's codes, -10000 and below.
ERROR_CODE(CP_FALSE, -10000, "Cloud platform false")
ERROR_CODE(CP_TRY_CATCH, -10001, "Internal exception")
ERROR_CODE(CP_NO_MEM, -10002, "Insufficient memory")
ERROR_CODE(CP_SERIALIZE, -10003, "Serialization error")
ERROR_CODE(CP_IO_INIT, -10004, "IO initialization error")
ERROR_CODE(CP_IO_HANDLER_INIT, -10005, "IO handler initialization error")
ERROR_CODE(CP_DNS_RESOLVE, -10006, "Domain name resolution failed")
ERROR_CODE(CP_TEST_SPEED, -10007, "Speed test failed")
ERROR_CODE(CP_CONNECTED, -10008, "Already connected")
ERROR_CODE(CP_NO_CONNECTION, -10009, "Not connected")
ERROR_CODE(CP_DYNAMIC_AUTH_CODE, -10010, "Dynamic authorization code error")
ERROR_CODE(CP_ENCRYPT_DATA, -10011, "Data encryption failed")
ERROR_CODE(CP_DECRYPT_DATA, -10012, "Data decryption failed")
ERROR_CODE(CP_INVALID_PARAM, -10013, "Invalid parameter")
ERROR_CODE(CP_UNKNOWN_CLIENT_TYPE, -10014, "Unknown client type")
ERROR_CODE(CP_CONFIG_FILE, -10015, "Configuration file error")
ERROR_CODE(CP_PASSWORD, -10016, "Password error")
ERROR_CODE(CP_INVALID_TOKEN, -10017, "Invalid token")
ERROR_CODE(CP_TIMEOUT_TOKEN, -10018, "The token has expired")
ERROR_CODE(CP_DIFFERENT_TOKEN, -10019, "The token does not match")
ERROR_CODE(CP_INVALID_DYNAMIC_KEY, -10020, "Invalid dynamic key")
ERROR_CODE(CP_ALREADY_ONLINE, -10021, "Already online")
ERROR_CODE(CP_ALREADY_OFFLINE, -10022, "Already offline")
ERROR_CODE(CP_NEED_LOGIN, -10023, "Please log in first")
ERROR_CODE(CP_INVALID_CONNECT_DATA, -10024, "Invalid connection data")
ERROR_CODE(CP_DISCONNECT, -10025, "Disconnected")
ERROR_CODE(CP_SYSTEM_TIME, -10026, "System time error")
ERROR_CODE(CP_SERVER_DATA, -10027, "Server data error")
ERROR_CODE(CP_CLIENT_DATA, -10028, "Client data error")
ERROR_CODE(CP_DB_TASK, -10029, "Database task error")
ERROR_CODE(CP_SEARCH_RESULT_NOT_EXIST, -10030, "No search result")
ERROR_CODE(CP_INVALID_SEARCH_PAGE, -10031, "Invalid search page")
ERROR_CODE(CP_ALREADY_INIT, -10032, "Already initialized")
ERROR_CODE(CP_JSON_STRING, -10033, "JSON text error")
ERROR_CODE(CP_DIFFERENT_OLD_PASSWORD, -10034, "The old password is wrong")
ERROR_CODE(CP_SAME_AS_OLD_PASSWORD,
           -10035,
           "The new password is the same as the old one")
ERROR_CODE(CP_EMPTY_PASSWORD, -10036, "The password is empty")
ERROR_CODE(CP_WAIT_LOGIN, -10037, "Logging in, please wait")
ERROR_CODE(CP_FORBID_LOGIN, -10038, "Login is forbidden")
ERROR_CODE(CP_BIND_ID_ALREADY_EXIST, -10039, "The bound ID already exists")
ERROR_CODE(CP_BIND_ACCOUNT_ALREADY_EXIST,
           -10040,
           "The bound account already exists")
ERROR_CODE(CP_BIND_PHONE_ALREADY_EXIST,
           -10041,
           "The bound phone number already exists")
ERROR_CODE(CP_BIND_EMAIL_ALREADY_EXIST,
           -10042,
           "The bound email address already exists")
ERROR_CODE(CP_INVALID_BIND_TYPE, -10043, "Invalid binding type")
ERROR_CODE(CP_INVALID_TYPE, -10044, "Invalid type")
ERROR_CODE(CP_UNSUPPORTED_VERSION, -10045, "Version not supported")
ERROR_CODE(CP_NO_OPERATION_PERMISSION,
           -10046,
           "No permission for this operation")
ERROR_CODE(CP_BEYOND_SCOPE_OF_AUTHORITY,
           -10047,
           "Beyond the scope of authority")
ERROR_CODE(CP_WAIT_CONNECTION, -10048, "Connecting, please wait")
ERROR_CODE(CP_CANNOT_MODIFY_MYSELF, -10049, "You cannot modify yourself")
ERROR_CODE(CP_LOGIN_ON_OTHER_CLIENT, -10050, "Logged in on another client")
ERROR_CODE(CP_FORCED_OFFLINE, -10051, "Forced offline")
ERROR_CODE(CP_LOWER_CLIENT_VERSION, -10052, "The client version is too low")
ERROR_CODE(CP_DB_UNKNOWN, -10100, "Unknown database error")
ERROR_CODE(CP_DB_CLOSED, -10101, "The database is closed")
ERROR_CODE(CP_DB_ERROR, -10102, "Database error")
ERROR_CODE_NO_TEXT(CP_DB_INTERNAL, -10103)
ERROR_CODE_NO_TEXT(CP_DB_PERM, -10104)
ERROR_CODE_NO_TEXT(CP_DB_ABORT, -10105)
ERROR_CODE(CP_DB_BUSY, -10106, "The database is busy")
ERROR_CODE(CP_DB_LOCKED, -10107, "The database is locked")
ERROR_CODE(CP_DB_NOMEM, -10108, "Insufficient database memory")
ERROR_CODE(CP_DB_READONLY, -10110, "The database is read-only")
ERROR_CODE_NO_TEXT(CP_DB_INTERRUPT, -10111)
ERROR_CODE(CP_DB_IOERR, -10112, "Database IO error")
ERROR_CODE_NO_TEXT(CP_DB_CORRUPT, -10113)
ERROR_CODE_NO_TEXT(CP_DB_NOTFOUND, -10114)
ERROR_CODE_NO_TEXT(CP_DB_FULL, -10115)
ERROR_CODE_NO_TEXT(CP_DB_CANTOPEN, -10116)
ERROR_CODE_NO_TEXT(CP_DB_PROTOCOL, -10117)
ERROR_CODE_NO_TEXT(CP_DB_EMPTY, -10118)
ERROR_CODE_NO_TEXT(CP_DB_SCHEMA, -10119)
ERROR_CODE_NO_TEXT(CP_DB_TOOBIG, -10120)
ERROR_CODE_NO_TEXT(CP_DB_CONSTRAINT, -10121)
ERROR_CODE_NO_TEXT(CP_DB_MISMATCH, -10122)
ERROR_CODE_NO_TEXT(CP_DB_MISUSE, -10123)
ERROR_CODE_NO_TEXT(CP_DB_NOLFS, -10124)
ERROR_CODE_NO_TEXT(CP_DB_AUTH, -10125)
ERROR_CODE_NO_TEXT(CP_DB_FORMAT, -10126)
ERROR_CODE_NO_TEXT(CP_DB_RANGE, -10127)
ERROR_CODE_NO_TEXT(CP_DB_NOTADB, -10128)
ERROR_CODE_NO_TEXT(CP_DB_ROW, -10129)
ERROR_CODE_NO_TEXT(CP_DB_DONE, -10130)
ERROR_CODE(CP_DB_NOTHING, -10131, "No database record")
ERROR_CODE(CP_DB_SELECT, -10132, "Database query failed")
ERROR_CODE(CP_DB_FIELD_COUNT, -10133, "Database field count error")
ERROR_CODE(CP_DB_NOT_CONNECTED, -10134, "The database is not connected")
ERROR_CODE(CP_INVALID_PLATFORM_MANAGEMENT_GROUP,
           -10300,
           "Invalid platform management group")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_GROUP_NOT_EXIST,
           -10301,
           "The platform management group does not exist")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_GROUP_ALREADY_EXIST,
           -10302,
           "The platform management group already exists")
ERROR_CODE(CP_TOP_PLATFORM_MANAGEMENT_GROUP_NOT_EXIST,
           -10303,
           "The top platform management group does not exist")
ERROR_CODE(CP_PARENT_PLATFORM_MANAGEMENT_GROUP_NOT_EXIST,
           -10304,
           "The parent platform management group does not exist")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_GROUP_HAS_SUB_NODE,
           -10305,
           "The platform management group has sub nodes")
ERROR_CODE(CP_NOT_PLATFORM_MANAGEMENT_SUB_NODE,
           -10306,
           "Not a sub node of the platform management group")
ERROR_CODE(CP_REMOVE_TOP_PLATFORM_MANAGEMENT_GROUP,
           -10307,
           "The top platform management group cannot be removed")
ERROR_CODE(CP_DIFFERENT_PARENT_PLATFORM_MANAGEMENT_GROUP,
           -10308,
           "The parent platform management group differs")
ERROR_CODE(CP_SAME_PARENT_PLATFORM_MANAGEMENT_GROUP,
           -10309,
           "The parent platform management group is the same")
ERROR_CODE(CP_INVALID_PLATFORM_MANAGEMENT_ACCOUNT,
           -10320,
           "Invalid platform management account")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_ACCOUNT_NOT_EXIST,
           -10321,
           "The platform management account does not exist")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_ACCOUNT_ALREADY_EXIST,
           -10322,
           "The platform management account already exists")
ERROR_CODE(CP_NO_PLATFORM_MANAGEMENT_AUTHORITY,
           -10323,
           "No platform management authority")
ERROR_CODE(CP_REMOVE_PLATFORM_MANAGEMENT_ADMIN,
           -10324,
           "The platform administrator cannot be removed")
ERROR_CODE(CP_PLATFORM_MANAGEMENT_ADMIN_BIND_ACCOUNT,
           -10325,
           "The platform administrator is bound to an account")
ERROR_CODE(CP_MOVE_PLATFORM_MANAGEMENT_ADMIN,
           -10326,
           "The platform administrator cannot be moved")
ERROR_CODE(CP_MOVE_PLATFORM_MANAGEMENT_OWNER,
           -10327,
           "The platform owner cannot be moved")
ERROR_CODE(CP_ALREADY_IN_PLATFORM_MANAGEMENT_GROUP,
           -10328,
           "Already in the platform management group")
ERROR_CODE(CP_ALREADY_BIND_ORGANIZATION_ACCOUNT,
           -10329,
           "Already bound to an organization account")
ERROR_CODE(CP_NOT_BIND_ORGANIZATION_ACCOUNT,
           -10330,
           "Not bound to an organization account")
ERROR_CODE(CP_INVALID_PLATFORM_GROUP, -10400, "Invalid platform group")
ERROR_CODE(CP_PLATFORM_GROUP_NOT_EXIST,
           -10401,
           "The platform group does not exist")
ERROR_CODE(CP_PLATFORM_GROUP_ALREADY_EXIST,
           -10402,
           "The platform group already exists")
ERROR_CODE(CP_HAS_SUB_PLATFORM, -10403, "The platform has sub platforms")
ERROR_CODE(CP_INVALID_PLATFORM, -10405, "Invalid platform")
ERROR_CODE(CP_PLATFORM_NOT_EXIST, -10406, "The platform does not exist")
ERROR_CODE(CP_PLATFORM_ALREADY_EXIST, -10407, "The platform already exists")
ERROR_CODE(CP_PLATFORM_ALREADY_FREEZE, -10408, "The platform is frozen")
ERROR_CODE(CP_INVALID_SERVER, -10420, "Invalid server")
ERROR_CODE(CP_SERVER_NOT_EXIST, -10421, "The server does not exist")
ERROR_CODE(CP_SERVER_ALREADY_EXIST, -10422, "The server already exists")
ERROR_CODE(CP_NO_AVAILABLE_USER_SERVER, -10423, "No user server available")
ERROR_CODE(CP_INVALID_SERVER_TYPE, -10424, "Invalid server type")
ERROR_CODE(CP_INVALID_PLATFORM_ORGANIZATION,
           -10430,
           "Invalid platform organization")
ERROR_CODE(CP_PLATFORM_ORGANIZATION_NOT_EXIST,
           -10431,
           "The platform organization does not exist")
ERROR_CODE(CP_PLATFORM_ORGANIZATION_ALREADY_EXIST,
           -10432,
           "The platform organization already exists")
ERROR_CODE(CP_PLATFORM_ORGANIZATION_INFO_NOT_EXIST,
           -10433,
           "The platform organization information does not exist")
ERROR_CODE(CP_APPROVAL_NOT_EXIST, -10470, "The approval does not exist")
ERROR_CODE(CP_APPROVAL_ALREADY_EXIST, -10471, "The approval already exists")
ERROR_CODE(CP_APPROVAL_ALREADY_FINISH,
           -10472,
           "The approval is already finished")
ERROR_CODE(CP_APPROVAL_IN_PROGRESS, -10473, "The approval is in progress")
ERROR_CODE(CP_INVALID_APPROVAL_LEVEL, -10474, "Invalid approval level")
ERROR_CODE(CP_LOW_APPROVAL_LEVEL, -10475, "The approval level is too low")
ERROR_CODE(CP_BEYOND_MAX_APPROVAL_COUNT,
           -10476,
           "The number of approvals has reached the limit")
ERROR_CODE(CP_INVALID_APPROVAL_TYPE, -10477, "Invalid approval type")
ERROR_CODE(CP_PHONE_V_CODE_NOT_EXIST,
           -10490,
           "The phone verification code does not exist")
ERROR_CODE(CP_PHONE_V_CODE_ALREADY_EXIST,
           -10491,
           "The phone verification code already exists")
ERROR_CODE(CP_SEND_PHONE_V_CODE,
           -10492,
           "Sending the phone verification code failed")
ERROR_CODE(CP_PHONE_V_CODE_NOT_MATCH,
           -10493,
           "The phone verification code does not match")
ERROR_CODE(CP_USER_SERVER_OFFLINE, -10500, "The user server is offline")
ERROR_CODE(CP_UNKNOWN_USER_SERVER, -10501, "Unknown user server")
ERROR_CODE(CP_CONF_CENTER_SERVER_OFFLINE,
           -10502,
           "The conference center server is offline")
ERROR_CODE(CP_NO_AVAILABLE_CONF_CENTER_SERVER,
           -10503,
           "No conference center server available")
ERROR_CODE(CP_CONF_ACCESS_SERVER_OFFLINE,
           -10504,
           "The conference access server is offline")
ERROR_CODE(CP_NO_AVAILABLE_CONF_ACCESS_SERVER,
           -10505,
           "No conference access server available")
ERROR_CODE(CP_PLATFORM_CENTER_SERVER_OFFLINE,
           -10506,
           "The platform center server is offline")
ERROR_CODE(CP_AUTH_RELAY_SERVER_OFFLINE,
           -10507,
           "The authorization relay server is offline")
ERROR_CODE(CP_UPGRADE_CENTER_SERVER_OFFLINE,
           -10508,
           "The upgrade center server is offline")
ERROR_CODE(CP_ORGANIZATION_NOT_EXIST, -10521, "The organization does not exist")
ERROR_CODE(CP_ORGANIZATION_ALREADY_EXIST,
           -10522,
           "The organization already exists")
ERROR_CODE(CP_INVALID_ORGANIZATION_TYPE, -10523, "Invalid organization type")
ERROR_CODE(CP_INVALID_ORGANIZATION_ID, -10524, "Invalid organization ID")
ERROR_CODE(CP_INIT_ORGANIZATION_DATA,
           -10525,
           "Initializing the organization data failed")
ERROR_CODE(CP_NO_ORGANIZATION_AUTHORITY, -10526, "No organization authority")
ERROR_CODE(CP_ALLOCATE_ORGANIZATION_BIND_ID,
           -10527,
           "Allocating the organization binding ID failed")
ERROR_CODE(CP_ORGANIZATION_NOT_ACTIVE,
           -10528,
           "The organization is not activated")
ERROR_CODE(CP_ORGANIZATION_FREEZE, -10529, "The organization is frozen")
ERROR_CODE(CP_ORGANIZATION_DISABLED, -10530, "The organization is disabled")
ERROR_CODE(CP_ORGANIZATION_ABNORMAL, -10531, "The organization is abnormal")
ERROR_CODE(CP_DEPARTMENT_NOT_EXIST, -10540, "The department does not exist")
ERROR_CODE(CP_DEPARTMENT_ALREADY_EXIST, -10541, "The department already exists")
ERROR_CODE(CP_PARENT_DEPARTMENT_NOT_EXIST,
           -10542,
           "The parent department does not exist")
ERROR_CODE(CP_SAME_PARENT_DEPARTMENT,
           -10543,
           "The parent department is the same")
ERROR_CODE(CP_ALREADY_IN_PARENT_DEPARTMENT,
           -10544,
           "Already in the parent department")
ERROR_CODE(CP_DEPARTMENT_INFO_NOT_EXIST,
           -10545,
           "The department information does not exist")
ERROR_CODE(CP_TOP_DEPARTMENT_NOT_EXIST,
           -10546,
           "The top department does not exist")
ERROR_CODE(CP_REMOVE_TOP_DEPARTMENT,
           -10547,
           "The top department cannot be removed")
ERROR_CODE(CP_MOVE_TOP_DEPARTMENT, -10548, "The top department cannot be moved")
ERROR_CODE(CP_DEPARTMENT_HAS_SUB_NODE, -10549, "The department has sub nodes")
ERROR_CODE(CP_LAST_NODE, -10550, "This is the last node")
ERROR_CODE(CP_NODE_NOT_IN_DEPARTMENT,
           -10551,
           "The node is not in the department")
ERROR_CODE(CP_MAX_DEPARTMENT_COUNT,
           -10552,
           "The number of departments has reached the limit")
ERROR_CODE(CP_MAX_DEPARTMENT_LEVEL_COUNT,
           -10553,
           "The number of department levels has reached the limit")
ERROR_CODE(CP_ACCOUNT_NOT_EXIST, -10560, "The account does not exist")
ERROR_CODE(CP_ACCOUNT_ALREADY_EXIST, -10561, "The account already exists")
ERROR_CODE(CP_ACCOUNT_INFO_NOT_EXIST,
           -10562,
           "The account information does not exist")
ERROR_CODE(CP_REMOVE_DEFAULT_ACCOUNT,
           -10563,
           "The default account cannot be removed")
ERROR_CODE(CP_ADMIN_BIND_ACCOUNT,
           -10564,
           "The administrator is bound to an account")
ERROR_CODE(CP_MAX_ACCOUNT_COUNT,
           -10565,
           "The number of accounts has reached the limit")
ERROR_CODE(CP_ACCOUNT_NOT_ACTIVE, -10566, "The account is not activated")
ERROR_CODE(CP_ACCOUNT_FREEZE, -10567, "The account is frozen")
ERROR_CODE(CP_ACCOUNT_DISABLED, -10568, "The account is disabled")
ERROR_CODE(CP_ACCOUNT_ABNORMAL, -10569, "The account is abnormal")
ERROR_CODE(CP_MAX_LOGIN_COUNT,
           -10570,
           "The number of logins has reached the limit")
ERROR_CODE(CP_DEPARTMENT_ADMIN_NOT_EXIST,
           -10580,
           "The department administrator does not exist")
ERROR_CODE(CP_DEPARTMENT_ADMIN_ALREADY_EXIST,
           -10581,
           "The department administrator already exists")
ERROR_CODE(CP_NO_DEPARTMENT_AUTHORITY, -10582, "No department authority")
ERROR_CODE(CP_INVALID_DEPARTMENT_CONFROOM_ID,
           -10600,
           "Invalid department conference room ID")
ERROR_CODE(CP_DEPARTMENT_CONFROOM_NOT_EXIST,
           -10601,
           "The department conference room does not exist")
ERROR_CODE(CP_DEPARTMENT_CONFROOM_ALREADY_EXIST,
           -10602,
           "The department conference room already exists")
ERROR_CODE(CP_DEPARTMENT_CONFROOM_INFO_NOT_EXIST,
           -10603,
           "The department conference room information does not exist")
ERROR_CODE(CP_MAX_DEPARTMENT_CONFROOM_COUNT,
           -10604,
           "The number of department conference rooms has reached the limit")
ERROR_CODE(CP_INVALID_APPOINTMENT_CONFROOM_ID,
           -10620,
           "Invalid appointment conference room ID")
ERROR_CODE(CP_APPOINTMENT_CONFROOM_NOT_EXIST,
           -10621,
           "The appointment conference room does not exist")
ERROR_CODE(CP_APPOINTMENT_CONFROOM_ALREADY_EXIST,
           -10622,
           "The appointment conference room already exists")
ERROR_CODE(CP_APPOINTMENT_CONFROOM_INFO_NOT_EXIST,
           -10623,
           "The appointment conference room information does not exist")
ERROR_CODE(CP_MAX_APPOINTMENT_CONFROOM_COUNT,
           -10624,
           "The number of appointment conference rooms has reached the limit")
ERROR_CODE(CP_INVALID_MEETING_NOTICE, -10640, "Invalid meeting notice")
ERROR_CODE(CP_INVALID_MEETING_NOTICE_TYPE,
           -10641,
           "Invalid meeting notice type")
ERROR_CODE(CP_MEETING_NOTICE_NOT_EXIST,
           -10642,
           "The meeting notice does not exist")
ERROR_CODE(CP_MEETING_NOTICE_ALREADY_EXIST,
           -10643,
           "The meeting notice already exists")
ERROR_CODE(CP_INVALID_VERIFICATION_CODE_TYPE,
           -10660,
           "Invalid verification code type")
ERROR_CODE(CP_VERIFICATION_CODE_NOT_EXIST,
           -10661,
           "The verification code does not exist")
ERROR_CODE(CP_VERIFICATION_CODE_ALREADY_EXIST,
           -10662,
           "The verification code already exists")
ERROR_CODE(CP_EMPTY_VERIFICATION_CODE, -10663, "The verification code is empty")
ERROR_CODE(CP_DIFFERENT_VCODE_ORGANIZATION,
           -10664,
           "The verification code belongs to another organization")
ERROR_CODE(CP_DIFFERENT_VCODE_ROOM,
           -10665,
           "The verification code belongs to another conference room")
ERROR_CODE(CP_DIFFERENT_VCODE_TYPE,
           -10666,
           "The verification code is of another type")
ERROR_CODE(CP_ALLOCATE_VERIFICATION_CODE,
           -10667,
           "Allocating the verification code failed")
ERROR_CODE(CP_INVALID_PRODUCT_ID, -10680, "Invalid product ID")
ERROR_CODE(CP_INVALID_PRODUCT_TYPE, -10681, "Invalid product type")
ERROR_CODE(CP_INVALID_PLATFORM_TYPE, -10682, "Invalid platform type")
ERROR_CODE(CP_INVALID_LATEST_UPGRADE_VERSION,
           -10683,
           "Invalid latest upgrade version")
ERROR_CODE(CP_INVALID_UPGRADE_VERSION, -10684, "Invalid upgrade version")
ERROR_CODE(CP_UPGRADE_INFO_NOT_EXIST,
           -10685,
           "Upgrade information does not exist")
ERROR_CODE(CP_UPGRADE_INFO_ALREADY_EXIST,
           -10686,
           "Upgrade information already exists")
ERROR_CODE(CP_UPGRADE_NOT_STARTED, -10687, "The upgrade has not started")
ERROR_CODE(CP_FORBID_UPGRADE, -10688, "Upgrading is forbidden")
ERROR_CODE(CP_IGNORE_UPGRADE, -10689, "The upgrade is ignored")
ERROR_CODE(CP_ALREADY_LATEST_VERSION, -10690, "It's the latest version")
ERROR_CODE(CP_CONFERENCE_ORGANIZATION_NOT_EXIST,
           -10700,
           "The conference organization does not exist")
ERROR_CODE(CP_CONFERENCE_ORGANIZATION_ALREADY_EXIST,
           -10701,
           "The conference organization already exists")
ERROR_CODE(CP_CONFERENCE_ROOM_NOT_EXIST,
           -10702,
           "The conference room does not exist")
ERROR_CODE(CP_CONFERENCE_ROOM_ALREADY_EXIST,
           -10703,
           "The conference room already exists")
ERROR_CODE(CP_CONFERENCE_ROOM_DATA_NOT_EXIST,
           -10704,
           "The conference room data does not exist")
ERROR_CODE(CP_NO_CONFERENCE_AUTHORITY, -10705, "No conference authority")
ERROR_CODE(CP_MEETING_NOT_BEGIN, -10706, "The meeting has not begun")
ERROR_CODE(CP_MEETING_HAS_EXPIRED, -10707, "The meeting has expired")
ERROR_CODE(CP_MAX_CONFERENCE_ROOM_COUNT,
           -10708,
           "The number of conference rooms has reached the limit")
ERROR_CODE(CP_INVALID_CONFERENCE_BUSINESS,
           -10720,
           "Invalid conference business")
ERROR_CODE(CP_CONFERENCE_BUSINESS_NOT_EXIST,
           -10721,
           "The conference business does not exist")
ERROR_CODE(CP_CONFERENCE_BUSINESS_ALREADY_EXIST,
           -10722,
           "The conference business already exists")
ERROR_CODE(CP_AVAILABLE_CONFERENCE_BUSINESS_NOT_EXIST,
           -10723,
           "No conference business available")
ERROR_CODE(CP_CONFERENCE_MAX_CONCURRENCY,
           -10724,
           "The number of concurrent conferences has reached the limit")
ERROR_CODE(CP_CONFERENCE_PC_BOX_MAX_CONCURRENCY,
           -10725,
           "The number of concurrent PC boxes has reached the limit")
ERROR_CODE(CP_CONFERENCE_ANDDROID_BOX_MAX_CONCURRENCY,
           -10726,
           "The number of concurrent Android boxes has reached the limit")
ERROR_CODE(CP_CONFERENCE_LINUX_DESKTOP_MAX_CONCURRENCY,
           -10727,
           "The number of concurrent Linux desktops has reached the limit")
ERROR_CODE(CP_BUSINESS_WITHOUT_APPROVAL,
           -10728,
           "The business has not been approved")
ERROR_CODE(CP_DEPARTMENT_VISITOR_ALREADY_EXIST,
           -10740,
           "The department visitor already exists")
