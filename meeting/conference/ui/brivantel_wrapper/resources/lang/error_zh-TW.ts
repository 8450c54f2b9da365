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
</context>
</TS>
