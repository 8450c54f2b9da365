// The network error codes, one NET_ERROR(label, value) line each; included
// with NET_ERROR defined to build the enum and the name table. No include
// guard on purpose.
//
// Ranges: 0-99 system and general, 100-199 connection, 200-299 certificate,
// 300-399 HTTP, 400-499 cache, 500-599 miscellaneous, 600-699 FTP,
// 700-799 certificate manager, 800-899 DNS resolver.

// An asynchronous operation has not completed yet.
NET_ERROR(IO_PENDING, -1)
// A generic failure occurred.
NET_ERROR(FAILED, -2)
// An operation was aborted.
NET_ERROR(ABORTED, -3)
// An argument to the function is incorrect.
NET_ERROR(INVALID_ARGUMENT, -4)
// The handle or file descriptor is invalid.
NET_ERROR(INVALID_HANDLE, -5)
// The file or directory cannot be found.
NET_ERROR(FILE_NOT_FOUND, -6)
// An operation timed out.
NET_ERROR(TIMED_OUT, -7)
// The file is too large.
NET_ERROR(FILE_TOO_BIG, -8)
// An unexpected error; probably a programming mistake.
NET_ERROR(UNEXPECTED, -9)
// Permission to access a resource, other than the network, was denied.
NET_ERROR(ACCESS_DENIED, -10)
// The operation failed because of unimplemented functionality.
NET_ERROR(NOT_IMPLEMENTED, -11)
// There were not enough resources to complete the operation.
NET_ERROR(INSUFFICIENT_RESOURCES, -12)
// Memory allocation failed.
NET_ERROR(OUT_OF_MEMORY, -13)
// The file upload failed because the file's modification time changed.
NET_ERROR(UPLOAD_FILE_CHANGED, -14)
// The socket is not connected.
NET_ERROR(SOCKET_NOT_CONNECTED, -15)
// The file already exists.
NET_ERROR(FILE_EXISTS, -16)
// The path or file name is too long.
NET_ERROR(FILE_PATH_TOO_LONG, -17)
// Not enough room left on the disk.
NET_ERROR(FILE_NO_SPACE, -18)
// The file has a virus.
NET_ERROR(FILE_VIRUS_INFECTED, -19)
// The client chose to block the request.
NET_ERROR(BLOCKED_BY_CLIENT, -20)
// The network changed.
NET_ERROR(NETWORK_CHANGED, -21)
// The request was blocked by the administrator's policy.
NET_ERROR(BLOCKED_BY_ADMINISTRATOR, -22)
// The socket is already connected.
NET_ERROR(SOCKET_IS_CONNECTED, -23)
// The request was blocked while an enrollment check was pending.
NET_ERROR(BLOCKED_ENROLLMENT_CHECK_PENDING, -24)
// The upload failed because the upload stream needed to be re-read.
NET_ERROR(UPLOAD_STREAM_REWIND_NOT_SUPPORTED, -25)
// The request failed because its context was shut down.
NET_ERROR(CONTEXT_SHUT_DOWN, -26)
// The request failed because the response was not acceptable.
NET_ERROR(BLOCKED_BY_RESPONSE, -27)
// The request was blocked by the cross-site scripting auditor.
NET_ERROR(BLOCKED_BY_XSS_AUDITOR, -28)
// Cleartext traffic is not permitted.
NET_ERROR(CLEARTEXT_NOT_PERMITTED, -29)

// A connection was closed (corresponding to a TCP FIN).
NET_ERROR(CONNECTION_CLOSED, -100)
// A connection was reset (corresponding to a TCP RST).
NET_ERROR(CONNECTION_RESET, -101)
// A connection attempt was refused.
NET_ERROR(CONNECTION_REFUSED, -102)
// A connection timed out as a result of not receiving an ACK for data sent.
NET_ERROR(CONNECTION_ABORTED, -103)
// A connection attempt failed.
NET_ERROR(CONNECTION_FAILED, -104)
// The host name could not be resolved.
NET_ERROR(NAME_NOT_RESOLVED, -105)
// The Internet connection has been lost.
NET_ERROR(INTERNET_DISCONNECTED, -106)
// An SSL protocol error occurred.
NET_ERROR(SSL_PROTOCOL_ERROR, -107)
// The IP address or port number is invalid.
NET_ERROR(ADDRESS_INVALID, -108)
// The IP address is unreachable.
NET_ERROR(ADDRESS_UNREACHABLE, -109)
// The server requested a client certificate for SSL client authentication.
NET_ERROR(SSL_CLIENT_AUTH_CERT_NEEDED, -110)
// A tunnel connection through the proxy could not be established.
NET_ERROR(TUNNEL_CONNECTION_FAILED, -111)
// No SSL protocol versions are enabled.
NET_ERROR(NO_SSL_VERSIONS_ENABLED, -112)
// The client and server don't support a common SSL protocol version or
// cipher suite.
NET_ERROR(SSL_VERSION_OR_CIPHER_MISMATCH, -113)
// The server requested a renegotiation (rehandshake).
NET_ERROR(SSL_RENEGOTIATION_REQUESTED, -114)
// The proxy requested authentication with an unsupported method.
NET_ERROR(PROXY_AUTH_UNSUPPORTED, -115)
// During SSL renegotiation the server sent a bad certificate.
NET_ERROR(CERT_ERROR_IN_SSL_RENEGOTIATION, -116)
// The SSL handshake failed because of a bad or missing client certificate.
NET_ERROR(BAD_SSL_CLIENT_AUTH_CERT, -117)
// A connection attempt timed out.
NET_ERROR(CONNECTION_TIMED_OUT, -118)
// There are too many pending host lookups.
NET_ERROR(HOST_RESOLVER_QUEUE_TOO_LARGE, -119)
// Failed establishing a connection to the SOCKS proxy server.
NET_ERROR(SOCKS_CONNECTION_FAILED, -120)
// The SOCKS proxy server failed establishing a connection to the target.
NET_ERROR(SOCKS_CONNECTION_HOST_UNREACHABLE, -121)
// The request to negotiate an alternate protocol failed.
NET_ERROR(ALPN_NEGOTIATION_FAILED, -122)
// The peer sent an SSL no_renegotiation alert message.
NET_ERROR(SSL_NO_RENEGOTIATION, -123)
// The socket wrote a different number of bytes than requested.
NET_ERROR(WINSOCK_UNEXPECTED_WRITTEN_BYTES, -124)
// The peer sent an SSL decompression_failure alert.
NET_ERROR(SSL_DECOMPRESSION_FAILURE_ALERT, -125)
// The peer sent an SSL bad_record_mac alert.
NET_ERROR(SSL_BAD_RECORD_MAC_ALERT, -126)
// The proxy requested authentication (for tunnel establishment).
NET_ERROR(PROXY_AUTH_REQUESTED, -127)
// Could not create a connection to the proxy server.
NET_ERROR(PROXY_CONNECTION_FAILED, -130)
// A mandatory proxy configuration could not be used.
NET_ERROR(MANDATORY_PROXY_CONFIGURATION_FAILED, -131)
// The maximum socket limit was reached while preconnecting.
NET_ERROR(PRECONNECT_MAX_SOCKET_LIMIT, -133)
// Permission to use the SSL client certificate's private key was denied.
NET_ERROR(SSL_CLIENT_AUTH_PRIVATE_KEY_ACCESS_DENIED, -134)
// The SSL client certificate has no private key.
NET_ERROR(SSL_CLIENT_AUTH_CERT_NO_PRIVATE_KEY, -135)
// The certificate presented by the HTTPS proxy was invalid.
NET_ERROR(PROXY_CERTIFICATE_INVALID, -136)
// An error occurred when trying to do a name resolution (DNS).
NET_ERROR(NAME_RESOLUTION_FAILED, -137)
// Permission to access the network was denied.
NET_ERROR(NETWORK_ACCESS_DENIED, -138)
// The request throttler module cancelled this request.
NET_ERROR(TEMPORARILY_THROTTLED, -139)
// A request to create an SSL tunnel connection through the HTTPS proxy
// received a non-200 response.
NET_ERROR(HTTPS_PROXY_TUNNEL_RESPONSE, -140)
// Signing the SSL client authentication data failed.
NET_ERROR(SSL_CLIENT_AUTH_SIGNATURE_FAILED, -141)
// The message was too large for the transport.
NET_ERROR(MSG_TOO_BIG, -142)
// A SPDY session already exists.
NET_ERROR(SPDY_SESSION_ALREADY_EXISTS, -143)
// A WebSocket protocol error occurred.
NET_ERROR(WS_PROTOCOL_ERROR, -145)
// Returned when attempting to bind an address that is already in use.
NET_ERROR(ADDRESS_IN_USE, -147)
// An operation failed because the SSL handshake has not completed.
NET_ERROR(SSL_HANDSHAKE_NOT_COMPLETED, -148)
// The SSL peer's public key is invalid.
NET_ERROR(SSL_BAD_PEER_PUBLIC_KEY, -149)
// The certificate didn't match the built-in public key pins for the host.
NET_ERROR(SSL_PINNED_KEY_NOT_IN_CERT_CHAIN, -150)
// The server requested a client certificate of an unsupported type.
NET_ERROR(CLIENT_AUTH_CERT_TYPE_UNSUPPORTED, -151)
// A certificate of the wrong type was generated for an origin-bound key.
NET_ERROR(ORIGIN_BOUND_CERT_GENERATION_TYPE_MISMATCH, -152)
// The peer sent an SSL decrypt_error alert.
NET_ERROR(SSL_DECRYPT_ERROR_ALERT, -153)
// There are too many pending WebSocket handshakes.
NET_ERROR(WS_THROTTLE_QUEUE_TOO_LARGE, -154)
// The SSL server certificate changed in a renegotiation.
NET_ERROR(SSL_SERVER_CERT_CHANGED, -156)
// The peer sent an SSL unrecognized_name alert.
NET_ERROR(SSL_UNRECOGNIZED_NAME_ALERT, -159)
// Setting the socket's receive buffer size failed.
NET_ERROR(SOCKET_SET_RECEIVE_BUFFER_SIZE_ERROR, -160)
// Setting the socket's send buffer size failed.
NET_ERROR(SOCKET_SET_SEND_BUFFER_SIZE_ERROR, -161)
// The socket's receive buffer size could not be changed.
NET_ERROR(SOCKET_RECEIVE_BUFFER_SIZE_UNCHANGEABLE, -162)
// The socket's send buffer size could not be changed.
NET_ERROR(SOCKET_SEND_BUFFER_SIZE_UNCHANGEABLE, -163)
// The client certificate could not be parsed.
NET_ERROR(SSL_CLIENT_AUTH_CERT_BAD_FORMAT, -164)
// A name resolved to the reserved name-collision address.
NET_ERROR(ICANN_NAME_COLLISION, -166)
// The SSL server presented a certificate that could not be decoded.
NET_ERROR(SSL_SERVER_CERT_BAD_FORMAT, -167)
// A Certificate Transparency signed tree head could not be parsed.
NET_ERROR(CT_STH_PARSING_FAILED, -168)
// A Certificate Transparency signed tree head was incomplete.
NET_ERROR(CT_STH_INCOMPLETE, -169)
// The connection could not be reused for proxy authentication.
NET_ERROR(UNABLE_TO_REUSE_CONNECTION_FOR_PROXY_AUTH, -170)
// A Certificate Transparency consistency proof could not be parsed.
NET_ERROR(CT_CONSISTENCY_PROOF_PARSING_FAILED, -171)
// The SSL server required an unsupported cipher suite.
NET_ERROR(SSL_OBSOLETE_CIPHER, -172)
// A WebSocket upgrade happened.
NET_ERROR(WS_UPGRADE, -173)
// The socket does not support reading when ready.
NET_ERROR(READ_IF_READY_NOT_IMPLEMENTED, -174)
// Something between the client and the server interfered with the TLS
// version negotiation.
NET_ERROR(SSL_VERSION_INTERFERENCE, -175)
// No buffer space is available for the socket.
NET_ERROR(NO_BUFFER_SPACE, -176)

// The server's certificate does not match the host name.
NET_ERROR(CERT_COMMON_NAME_INVALID, -200)
// The server's certificate is outside its validity period.
NET_ERROR(CERT_DATE_INVALID, -201)
// The server's certificate is signed by an untrusted authority.
NET_ERROR(CERT_AUTHORITY_INVALID, -202)
// The server's certificate contains errors.
NET_ERROR(CERT_CONTAINS_ERRORS, -203)
// The certificate has no mechanism for determining if it is revoked.
NET_ERROR(CERT_NO_REVOCATION_MECHANISM, -204)
// Revocation information for the certificate is not available.
NET_ERROR(CERT_UNABLE_TO_CHECK_REVOCATION, -205)
// The server's certificate has been revoked.
NET_ERROR(CERT_REVOKED, -206)
// The server's certificate is invalid.
NET_ERROR(CERT_INVALID, -207)
// The server's certificate is signed with a weak signature algorithm.
NET_ERROR(CERT_WEAK_SIGNATURE_ALGORITHM, -208)
// The certificate's host name is not unique.
NET_ERROR(CERT_NON_UNIQUE_NAME, -210)
// The server's certificate contains a weak key.
NET_ERROR(CERT_WEAK_KEY, -211)
// The certificate violates name constraints.
NET_ERROR(CERT_NAME_CONSTRAINT_VIOLATION, -212)
// The certificate's validity period is too long.
NET_ERROR(CERT_VALIDITY_TOO_LONG, -213)
// Certificate Transparency was required but not satisfied.
NET_ERROR(CERTIFICATE_TRANSPARENCY_REQUIRED, -214)
// The certificate chains to a distrusted legacy authority.
NET_ERROR(CERT_SYMANTEC_LEGACY, -215)
// The value immediately past the last certificate error code.
NET_ERROR(CERT_END, -216)

// The URL is invalid.
NET_ERROR(INVALID_URL, -300)
// The scheme of the URL is disallowed.
NET_ERROR(DISALLOWED_URL_SCHEME, -301)
// The scheme of the URL is unknown.
NET_ERROR(UNKNOWN_URL_SCHEME, -302)
// The redirect target is invalid.
NET_ERROR(INVALID_REDIRECT, -303)
// Too many redirects were followed.
NET_ERROR(TOO_MANY_REDIRECTS, -310)
// A redirect to an unsafe scheme was attempted.
NET_ERROR(UNSAFE_REDIRECT, -311)
// The port is not allowed.
NET_ERROR(UNSAFE_PORT, -312)
// The server's response was invalid.
NET_ERROR(INVALID_RESPONSE, -320)
// The chunked transfer encoding was invalid.
NET_ERROR(INVALID_CHUNKED_ENCODING, -321)
// The server did not support the request method.
NET_ERROR(METHOD_NOT_SUPPORTED, -322)
// An unexpected proxy authentication challenge was received.
NET_ERROR(UNEXPECTED_PROXY_AUTH, -323)
// The server closed the connection without sending any data.
NET_ERROR(EMPTY_RESPONSE, -324)
// The response headers were too big.
NET_ERROR(RESPONSE_HEADERS_TOO_BIG, -325)
// The proxy script download did not return status 200.
NET_ERROR(PAC_STATUS_NOT_OK, -326)
// The proxy script failed.
NET_ERROR(PAC_SCRIPT_FAILED, -327)
// The requested range could not be satisfied.
NET_ERROR(REQUEST_RANGE_NOT_SATISFIABLE, -328)
// The identity in the URL could not be parsed.
NET_ERROR(MALFORMED_IDENTITY, -329)
// The content decoding of the response body failed.
NET_ERROR(CONTENT_DECODING_FAILED, -330)
// Network I/O was suspended.
NET_ERROR(NETWORK_IO_SUSPENDED, -331)
// A SPDY SYN_REPLY was not received.
NET_ERROR(SYN_REPLY_NOT_RECEIVED, -332)
// Converting the response to the target encoding failed.
NET_ERROR(ENCODING_CONVERSION_FAILED, -333)
// The FTP directory listing format was not recognised.
NET_ERROR(UNRECOGNIZED_FTP_DIRECTORY_LISTING_FORMAT, -334)
// No supported proxies are in the provided list.
NET_ERROR(NO_SUPPORTED_PROXIES, -336)
// A SPDY protocol error occurred.
NET_ERROR(SPDY_PROTOCOL_ERROR, -337)
// Invalid authentication credentials were supplied.
NET_ERROR(INVALID_AUTH_CREDENTIALS, -338)
// The authentication scheme is not supported.
NET_ERROR(UNSUPPORTED_AUTH_SCHEME, -339)
// Detecting the encoding of the response failed.
NET_ERROR(ENCODING_DETECTION_FAILED, -340)
// Authentication credentials are missing.
NET_ERROR(MISSING_AUTH_CREDENTIALS, -341)
// The security library returned an unexpected status.
NET_ERROR(UNEXPECTED_SECURITY_LIBRARY_STATUS, -342)
// The authentication environment is misconfigured.
NET_ERROR(MISCONFIGURED_AUTH_ENVIRONMENT, -343)
// The security library returned an undocumented status.
NET_ERROR(UNDOCUMENTED_SECURITY_LIBRARY_STATUS, -344)
// The response body is too big to drain.
NET_ERROR(RESPONSE_BODY_TOO_BIG_TO_DRAIN, -345)
// The response carried several distinct Content-Length headers.
NET_ERROR(RESPONSE_HEADERS_MULTIPLE_CONTENT_LENGTH, -346)
// SPDY headers were received but not all of them.
NET_ERROR(INCOMPLETE_SPDY_HEADERS, -347)
// No proxy script was found through DHCP.
NET_ERROR(PAC_NOT_IN_DHCP, -348)
// The response carried several distinct Content-Disposition headers.
NET_ERROR(RESPONSE_HEADERS_MULTIPLE_CONTENT_DISPOSITION, -349)
// The response carried several distinct Location headers.
NET_ERROR(RESPONSE_HEADERS_MULTIPLE_LOCATION, -350)
// The SPDY server refused the stream.
NET_ERROR(SPDY_SERVER_REFUSED_STREAM, -351)
// A SPDY ping failed.
NET_ERROR(SPDY_PING_FAILED, -352)
// The body was shorter than its Content-Length.
NET_ERROR(CONTENT_LENGTH_MISMATCH, -354)
// The chunked body ended early.
NET_ERROR(INCOMPLETE_CHUNKED_ENCODING, -355)
// A QUIC protocol error occurred.
NET_ERROR(QUIC_PROTOCOL_ERROR, -356)
// The response headers were truncated.
NET_ERROR(RESPONSE_HEADERS_TRUNCATED, -357)
// The QUIC handshake failed.
NET_ERROR(QUIC_HANDSHAKE_FAILED, -358)
// The transport security is inadequate for SPDY.
NET_ERROR(SPDY_INADEQUATE_TRANSPORT_SECURITY, -360)
// SPDY flow control was violated.
NET_ERROR(SPDY_FLOW_CONTROL_ERROR, -361)
// A SPDY frame had the wrong size.
NET_ERROR(SPDY_FRAME_SIZE_ERROR, -362)
// SPDY header decompression failed.
NET_ERROR(SPDY_COMPRESSION_ERROR, -363)
// Proxy authentication was requested without a connection to reuse.
NET_ERROR(PROXY_AUTH_REQUESTED_WITH_NO_CONNECTION, -364)
// HTTP/1.1 is required.
NET_ERROR(HTTP_1_1_REQUIRED, -365)
// HTTP/1.1 is required to talk to the proxy.
NET_ERROR(PROXY_HTTP_1_1_REQUIRED, -366)
// The proxy script was terminated.
NET_ERROR(PAC_SCRIPT_TERMINATED, -367)

// The cache does not have the requested entry.
NET_ERROR(CACHE_MISS, -400)
// Unable to read from the disk cache.
NET_ERROR(CACHE_READ_FAILURE, -401)
// Unable to write to the disk cache.
NET_ERROR(CACHE_WRITE_FAILURE, -402)
// The operation is not supported for this entry.
NET_ERROR(CACHE_OPERATION_NOT_SUPPORTED, -403)
// The disk cache is unable to open this entry.
NET_ERROR(CACHE_OPEN_FAILURE, -404)
// The disk cache is unable to create this entry.
NET_ERROR(CACHE_CREATE_FAILURE, -405)
// Multiple transactions are racing to create the entry.
NET_ERROR(CACHE_RACE, -406)
// The cache could not read the checksum record.
NET_ERROR(CACHE_CHECKSUM_READ_FAILURE, -407)
// The cache found an entry with an invalid checksum.
NET_ERROR(CACHE_CHECKSUM_MISMATCH, -408)
// Waiting for the cache lock timed out.
NET_ERROR(CACHE_LOCK_TIMEOUT, -409)
// Authentication failed after the entry was read from the cache.
NET_ERROR(CACHE_AUTH_FAILURE_AFTER_READ, -410)
// The cache entry is not suitable for this request.
NET_ERROR(CACHE_ENTRY_NOT_SUITABLE, -411)
// Dooming the cache entry failed.
NET_ERROR(CACHE_DOOM_FAILURE, -412)
// Opening or creating the cache entry failed.
NET_ERROR(CACHE_OPEN_OR_CREATE_FAILURE, -413)

// The server's response was insecure (e.g. there was a certificate error).
NET_ERROR(INSECURE_RESPONSE, -501)
// No private key matches the certificate.
NET_ERROR(NO_PRIVATE_KEY_FOR_CERT, -502)
// Adding the user certificate to the certificate database failed.
NET_ERROR(ADD_USER_CERT_FAILED, -503)

// A generic FTP failure.
NET_ERROR(FTP_FAILED, -601)
// The FTP server is unavailable.
NET_ERROR(FTP_SERVICE_UNAVAILABLE, -602)
// The FTP transfer was aborted.
NET_ERROR(FTP_TRANSFER_ABORTED, -603)
// The FTP file is busy.
NET_ERROR(FTP_FILE_BUSY, -604)
// The FTP command had a syntax error.
NET_ERROR(FTP_SYNTAX_ERROR, -605)
// The FTP server does not support the command.
NET_ERROR(FTP_COMMAND_NOT_SUPPORTED, -606)
// The FTP commands came in a bad sequence.
NET_ERROR(FTP_BAD_COMMAND_SEQUENCE, -607)

// The PKCS #12 import failed because of a bad password.
NET_ERROR(PKCS12_IMPORT_BAD_PASSWORD, -701)
// The PKCS #12 import failed.
NET_ERROR(PKCS12_IMPORT_FAILED, -702)
// The CA certificate to import is not a CA certificate.
NET_ERROR(IMPORT_CA_CERT_NOT_CA, -703)
// The certificate to import already exists.
NET_ERROR(IMPORT_CERT_ALREADY_EXISTS, -704)
// Importing the CA certificate failed.
NET_ERROR(IMPORT_CA_CERT_FAILED, -705)
// Importing the server certificate failed.
NET_ERROR(IMPORT_SERVER_CERT_FAILED, -706)
// The PKCS #12 file has an invalid MAC.
NET_ERROR(PKCS12_IMPORT_INVALID_MAC, -707)
// The PKCS #12 file is invalid.
NET_ERROR(PKCS12_IMPORT_INVALID_FILE, -708)
// The PKCS #12 file uses an unsupported feature.
NET_ERROR(PKCS12_IMPORT_UNSUPPORTED, -709)
// Key generation failed.
NET_ERROR(KEY_GENERATION_FAILED, -710)
// Exporting the private key failed.
NET_ERROR(PRIVATE_KEY_EXPORT_FAILED, -712)
// Generating a self-signed certificate failed.
NET_ERROR(SELF_SIGNED_CERT_GENERATION_FAILED, -713)
// The certificate database changed.
NET_ERROR(CERT_DATABASE_CHANGED, -714)

// The DNS resolver received a malformed response.
NET_ERROR(DNS_MALFORMED_RESPONSE, -800)
// The DNS server requires TCP.
NET_ERROR(DNS_SERVER_REQUIRES_TCP, -801)
// The DNS server failed.
NET_ERROR(DNS_SERVER_FAILED, -802)
// The DNS transaction timed out.
NET_ERROR(DNS_TIMED_OUT, -803)
// The entry was not found in the local DNS cache.
NET_ERROR(DNS_CACHE_MISS, -804)
// The suffix search list rules prevent resolution of the name.
NET_ERROR(DNS_SEARCH_EMPTY, -805)
// Sorting the DNS answers failed.
NET_ERROR(DNS_SORT_ERROR, -806)
