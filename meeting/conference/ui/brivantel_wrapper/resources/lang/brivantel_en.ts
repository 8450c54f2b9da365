<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ConfDataCenter</name>
    <message>
        <source>Stereo mixer</source>
        <translation>Stereo mixer</translation>
    </message>
</context>
<context>
    <name>ConfScreenShareObjectLayout</name>
    <message>
        <source>Desktop %1</source>
        <translation>Desktop %1</translation>
    </message>
</context>
<context>
    <name>ConfScreenShareSelectDialog</name>
    <message>
        <source>Please select what you want to share</source>
        <translation>Please select what you want to share</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Application window</source>
        <translation>Application window</translation>
    </message>
    <message>
        <source>Share computer sound at the same time</source>
        <translation>Share computer sound at the same time</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>Forbid sharing own program interface when sharing(Multi display not supported)</translation>
    </message>
    <message>
        <source>Start share</source>
        <translation>Start share</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Please select the objects to share!</source>
        <translation>Please select the objects to share!</translation>
    </message>
    <message>
        <source>Request screen share failure! %1(Error code %2)</source>
        <translation>Request screen share failure! %1(Error code %2)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Opus codec</source>
        <translation>Opus codec</translation>
    </message>
    <message>
        <source>ISAC codec</source>
        <translation>ISAC codec</translation>
    </message>
    <message>
        <source>Speex codec</source>
        <translation>Speex codec</translation>
    </message>
    <message>
        <source>ILBC codec</source>
        <translation>ILBC codec</translation>
    </message>
    <message>
        <source>L16 codec</source>
        <translation>L16 codec</translation>
    </message>
    <message>
        <source>60 ms</source>
        <translation>60 ms</translation>
    </message>
    <message>
        <source>90 ms</source>
        <translation>90 ms</translation>
    </message>
    <message>
        <source>120 ms</source>
        <translation>120 ms</translation>
    </message>
    <message>
        <source>Default mode</source>
        <translation>Default mode</translation>
    </message>
    <message>
        <source>Adaptive mode</source>
        <translation>Adaptive mode</translation>
    </message>
    <message>
        <source>Reliable mode</source>
        <translation>Reliable mode</translation>
    </message>
    <message>
        <source>%1 * %2 (%3 frame)(%4 format)</source>
        <translation>%1 * %2 (%3 frame)(%4 format)</translation>
    </message>
    <message>
        <source>%1 * %2 (4:3)(%3 frame)(%4 format)</source>
        <translation>%1 * %2 (4:3)(%3 frame)(%4 format)</translation>
    </message>
    <message>
        <source>%1 * %2 (16:9)(%3 frame)(%4 format)</source>
        <translation>%1 * %2 (16:9)(%3 frame)(%4 format)</translation>
    </message>
    <message>
        <source>No text</source>
        <translation>No text</translation>
    </message>
    <message>
        <source>Show video name</source>
        <translation>Show video name</translation>
    </message>
    <message>
        <source>Left top</source>
        <translation>Left top</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>Top center</translation>
    </message>
    <message>
        <source>Right top</source>
        <translation>Right top</translation>
    </message>
    <message>
        <source>Left center</source>
        <translation>Left center</translation>
    </message>
    <message>
        <source>Right center</source>
        <translation>Right center</translation>
    </message>
    <message>
        <source>Left bottom</source>
        <translation>Left bottom</translation>
    </message>
    <message>
        <source>Bottom center</source>
        <translation>Bottom center</translation>
    </message>
    <message>
        <source>Right bottom</source>
        <translation>Right bottom</translation>
    </message>
    <message>
        <source>Adaptive proportion fill</source>
        <translation>Adaptive proportion fill</translation>
    </message>
    <message>
        <source>Adaptive proportion</source>
        <translation>Adaptive proportion</translation>
    </message>
    <message>
        <source>Adaptive window fill</source>
        <translation>Adaptive window fill</translation>
    </message>
    <message>
        <source>Low bitstream</source>
        <translation>Low bitstream</translation>
    </message>
    <message>
        <source>Moderate bitstream</source>
        <translation>Moderate bitstream</translation>
    </message>
    <message>
        <source>High bitstream</source>
        <translation>High bitstream</translation>
    </message>
    <message>
        <source>Maintain frame rate</source>
        <translation>Maintain frame rate</translation>
    </message>
    <message>
        <source>Maintain resolution</source>
        <translation>Maintain resolution</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Balanced</translation>
    </message>
    <message>
        <source>Constant bitstream</source>
        <translation>Constant bitstream</translation>
    </message>
    <message>
        <source>Constant mass</source>
        <translation>Constant mass</translation>
    </message>
    <message>
        <source>Select all user</source>
        <translation>Select all user</translation>
    </message>
    <message>
        <source>Select all speaker</source>
        <translation>Select all speaker</translation>
    </message>
    <message>
        <source>Custom selection</source>
        <translation>Custom selection</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>Voting</source>
        <translation>Voting</translation>
    </message>
    <message>
        <source>Vote end</source>
        <translation>Vote end</translation>
    </message>
    <message>
        <source>Apply/Cancel speak:</source>
        <translation>Apply/Cancel speak:</translation>
    </message>
    <message>
        <source>Apply/Cancel keynote:</source>
        <translation>Apply/Cancel keynote:</translation>
    </message>
    <message>
        <source>Local mute/Cancel mute:</source>
        <translation>Local mute/Cancel mute:</translation>
    </message>
    <message>
        <source>Share/Cancel video:</source>
        <translation>Share/Cancel video:</translation>
    </message>
    <message>
        <source>Start/Stop screen share:</source>
        <translation>Start/Stop screen share:</translation>
    </message>
    <message>
        <source>Start/Stop record:</source>
        <translation>Start/Stop record:</translation>
    </message>
    <message>
        <source>Start/Stop video tour:</source>
        <translation>Start/Stop video tour:</translation>
    </message>
    <message>
        <source>Switch video screen:</source>
        <translation>Switch video screen:</translation>
    </message>
    <message>
        <source>Switch whiteboard:</source>
        <translation>Switch whiteboard:</translation>
    </message>
    <message>
        <source>Switch media player:</source>
        <translation>Switch media player:</translation>
    </message>
    <message>
        <source>Switch file share:</source>
        <translation>Switch file share:</translation>
    </message>
    <message>
        <source>Switch video layout:</source>
        <translation>Switch video layout:</translation>
    </message>
    <message>
        <source>Switch fullscreen:</source>
        <translation>Switch fullscreen:</translation>
    </message>
    <message>
        <source>Switch main video:</source>
        <translation>Switch main video:</translation>
    </message>
    <message>
        <source>Free speech mode</source>
        <translation>Free speech mode</translation>
    </message>
    <message>
        <source>Unified management mode</source>
        <translation>Unified management mode</translation>
    </message>
    <message>
        <source>%1(%2) - %3</source>
        <translation>%1(%2) - %3</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Error param!</source>
        <translation>Error param!</translation>
    </message>
    <message>
        <source>Init data error!</source>
        <translation>Init data error!</translation>
    </message>
    <message>
        <source>Select speakers</source>
        <translation>Select speakers</translation>
    </message>
    <message>
        <source>Select microphone</source>
        <translation>Select microphone</translation>
    </message>
    <message>
        <source>Audio test</source>
        <translation>Audio test</translation>
    </message>
    <message>
        <source>More audio setting</source>
        <translation>More audio setting</translation>
    </message>
    <message>
        <source>Speak volume: %1</source>
        <translation>Speak volume: %1</translation>
    </message>
    <message>
        <source>Mic volume: %1</source>
        <translation>Mic volume: %1</translation>
    </message>
    <message>
        <source>Not available in this version</source>
        <translation>Not available in this version</translation>
    </message>
    <message>
        <source>Check upgrade</source>
        <translation>Check upgrade</translation>
    </message>
    <message>
        <source>Current version:</source>
        <translation>Current version:</translation>
    </message>
    <message>
        <source>Latest version:</source>
        <translation>Latest version:</translation>
    </message>
    <message>
        <source>Upgrade now</source>
        <translation>Upgrade now</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The current product must be upgraded to log in.</source>
        <translation>The current product must be upgraded to log in.</translation>
    </message>
    <message>
        <source>The current product has a new version to update.</source>
        <translation>The current product has a new version to update.</translation>
    </message>
    <message>
        <source>Start the upgrade program failure!</source>
        <translation>Start the upgrade program failure!</translation>
    </message>
    <message>
        <source>Video sharing is not allowed in the current conference room.</source>
        <translation>Video sharing is not allowed in the current conference room.</translation>
    </message>
    <message>
        <source>Share video failure! %1(Error code %2)</source>
        <translation>Share video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop share video failure! %1(Error code %2)</source>
        <translation>Stop share video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Switch main video failure! %1(Error code %2)</source>
        <translation>Switch main video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of files that can be uploaded to a file share.</source>
        <translation>Exceeded the maximum number of files that can be uploaded to a file share.</translation>
    </message>
    <message>
        <source>Exceeded the maximum file size that a file share can upload.</source>
        <translation>Exceeded the maximum file size that a file share can upload.</translation>
    </message>
    <message>
        <source>Lock conference failure! %1(Error code %2)</source>
        <translation>Lock conference failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Unlocked conference failure! %1(Error code %2)</source>
        <translation>Unlocked conference failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room is locked.</source>
        <translation>Current conference room is locked.</translation>
    </message>
    <message>
        <source>Current conference room unlocked.</source>
        <translation>Current conference room unlocked.</translation>
    </message>
    <message>
        <source>Set conference management mode failure! %1(Error code %2)</source>
        <translation>Set conference management mode failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>The current conference room is set as free speech mode by the administrator.</source>
        <translation>The current conference room is set as free speech mode by the administrator.</translation>
    </message>
    <message>
        <source>The current conference room is set as management speech mode by the administrator.</source>
        <translation>The current conference room is set as management speech mode by the administrator.</translation>
    </message>
    <message>
        <source>Prohibit text message failure! %1(Error code %2)</source>
        <translation>Prohibit text message failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Allow text message failure! %1(Error code %2)</source>
        <translation>Allow text message failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room prohibit text message.</source>
        <translation>Current conference room prohibit text message.</translation>
    </message>
    <message>
        <source>Current conference room allow text message.</source>
        <translation>Current conference room allow text message.</translation>
    </message>
    <message>
        <source>Prohibit record failure! %1(Error code %2)</source>
        <translation>Prohibit record failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Allow record failure! %1(Error code %2)</source>
        <translation>Allow record failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room prohibit record.</source>
        <translation>Current conference room prohibit record.</translation>
    </message>
    <message>
        <source>Current conference room allow record.</source>
        <translation>Current conference room allow record.</translation>
    </message>
    <message>
        <source>Lock screen failure! %1(Error code %2)</source>
        <translation>Lock screen failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Unlock screen failure! %1(Error code %2)</source>
        <translation>Unlock screen failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room lock screen.</source>
        <translation>Current conference room lock screen.</translation>
    </message>
    <message>
        <source>Current conference room unlock screen.</source>
        <translation>Current conference room unlock screen.</translation>
    </message>
    <message>
        <source>Prohibit speech failure! %1(Error code %2)</source>
        <translation>Prohibit speech failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Allow speech failure! %1(Error code %2)</source>
        <translation>Allow speech failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room prohibit speech.</source>
        <translation>Current conference room prohibit speech.</translation>
    </message>
    <message>
        <source>Current conference room allow speech.</source>
        <translation>Current conference room allow speech.</translation>
    </message>
    <message>
        <source>Set conference all mute failure! %1(Error code %2)</source>
        <translation>Set conference all mute failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Set conference unmute failure! %1(Error code %2)</source>
        <translation>Set conference unmute failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room mute.</source>
        <translation>Current conference room mute.</translation>
    </message>
    <message>
        <source>Current conference room unmute.</source>
        <translation>Current conference room unmute.</translation>
    </message>
    <message>
        <source>Prohibit live failure! %1(Error code %2)</source>
        <translation>Prohibit live failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Allow live failure! %1(Error code %2)</source>
        <translation>Allow live failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room prohibit live.</source>
        <translation>Current conference room prohibit live.</translation>
    </message>
    <message>
        <source>Current conference room allow live.</source>
        <translation>Current conference room allow live.</translation>
    </message>
    <message>
        <source>Force meeting synchronization failure! %1(Error code %2)</source>
        <translation>Force meeting synchronization failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel force meeting synchronization failure! %1(Error code %2)</source>
        <translation>Cancel force meeting synchronization failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Current conference room force meeting synchronization.</source>
        <translation>Current conference room force meeting synchronization.</translation>
    </message>
    <message>
        <source>Current conference room canel force meeting synchronization.</source>
        <translation>Current conference room cancel force meeting synchronization.</translation>
    </message>
    <message>
        <source>Cancel speak failure! %1(Error code %2)</source>
        <translation>Cancel speak failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply speak failure! %1(Error code %2)</source>
        <translation>Apply speak failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel keynote speaker operate failure! %1(Error code %2)</source>
        <translation>Cancel keynote speaker operate failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply keynote speaker operate failure! %1(Error code %2)</source>
        <translation>Apply keynote speaker operate failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>The current conference room is being synchronized, unable to video round tour.</source>
        <translation>The current conference room is being synchronized, unable to video round tour.</translation>
    </message>
    <message>
        <source>%1 screen</source>
        <translation>%1 screen</translation>
    </message>
    <message>
        <source>Enter conference room failure! %1(Error code %2)</source>
        <translation>Enter conference room failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Disconnect from the server! %1(Error code %2)</source>
        <translation>Disconnect from the server! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Standard_layout</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Standard layout</source>
        <translation>Standard layout</translation>
    </message>
    <message>
        <source>Training_layout</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Training layout</source>
        <translation>Training layout</translation>
    </message>
    <message>
        <source>Self_adaption</source>
        <translation>Adaptive</translation>
    </message>
    <message>
        <source>Self adaption screen</source>
        <translation>Self adaption screen</translation>
    </message>
    <message>
        <source>One_screen</source>
        <translation>1 screen</translation>
    </message>
    <message>
        <source>One screen</source>
        <translation>One screen</translation>
    </message>
    <message>
        <source>Two_screen</source>
        <translation>2 screens</translation>
    </message>
    <message>
        <source>Two screen</source>
        <translation>Two screens</translation>
    </message>
    <message>
        <source>Four_screen</source>
        <translation>4 screens</translation>
    </message>
    <message>
        <source>Four screen</source>
        <translation>Four screens</translation>
    </message>
    <message>
        <source>Nine_screen</source>
        <translation>9 screens</translation>
    </message>
    <message>
        <source>Nine screen</source>
        <translation>Nine screens</translation>
    </message>
    <message>
        <source>Sixteen_screen</source>
        <translation>16 screens</translation>
    </message>
    <message>
        <source>Sixteen screen</source>
        <translation>Sixteen screens</translation>
    </message>
    <message>
        <source>TwentyFive_screen</source>
        <translation>25 screens</translation>
    </message>
    <message>
        <source>TwentyFive screen</source>
        <translation>Twenty-five screens</translation>
    </message>
    <message>
        <source>Positive_triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Positive triangle</source>
        <translation>Positive triangle</translation>
    </message>
    <message>
        <source>Inverted_triangle</source>
        <translation>Inverted triangle</translation>
    </message>
    <message>
        <source>Inverted triangle</source>
        <translation>Inverted triangle</translation>
    </message>
    <message>
        <source>L_screen</source>
        <translation>L shape</translation>
    </message>
    <message>
        <source>L screen</source>
        <translation>L screen</translation>
    </message>
    <message>
        <source>Reverse_L_screen</source>
        <translation>Reverse L</translation>
    </message>
    <message>
        <source>Reverse L screen</source>
        <translation>Reverse L screen</translation>
    </message>
    <message>
        <source>Ring_screen</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Ring screen</source>
        <translation>Ring screen</translation>
    </message>
    <message>
        <source>PiP_screen</source>
        <translation>Picture in picture</translation>
    </message>
    <message>
        <source>PiP screen</source>
        <translation>PiP screen</translation>
    </message>
    <message>
        <source>Main_screen_(left)</source>
        <translation>Main (left)</translation>
    </message>
    <message>
        <source>Main screen (left)</source>
        <translation>Main screen (left)</translation>
    </message>
    <message>
        <source>Main_screen_(right)</source>
        <translation>Main (right)</translation>
    </message>
    <message>
        <source>Main screen (right)</source>
        <translation>Main screen (right)</translation>
    </message>
    <message>
        <source>One_to_n_screen</source>
        <translation>1 + N</translation>
    </message>
    <message>
        <source>One to n screen</source>
        <translation>One to n screen</translation>
    </message>
    <message>
        <source>Two_to_n_screen</source>
        <translation>2 + N</translation>
    </message>
    <message>
        <source>Two to n screen</source>
        <translation>Two to n screen</translation>
    </message>
    <message>
        <source>Free_screen</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Free screen</source>
        <translation>Free screen</translation>
    </message>
    <message>
        <source>Swith layout</source>
        <translation>Switch layout</translation>
    </message>
    <message>
        <source>Start this screen</source>
        <translation>Start this screen</translation>
    </message>
    <message>
        <source>The system will automatically exit in 10 seconds.</source>
        <translation>The system will automatically exit in 10 seconds.</translation>
    </message>
    <message>
        <source>%v second</source>
        <translation>%v second</translation>
    </message>
    <message>
        <source>Immediately leave</source>
        <translation>Immediately leave</translation>
    </message>
    <message>
        <source>Conference login</source>
        <translation>Conference login</translation>
    </message>
    <message>
        <source>Account nickname:</source>
        <translation>Account nickname:</translation>
    </message>
    <message>
        <source>Conference password:</source>
        <translation>Conference password:</translation>
    </message>
    <message>
        <source>Enter_conf</source>
        <translation>Enter conference</translation>
    </message>
    <message>
        <source>Checking for upgrade, please wait.</source>
        <translation>Checking for upgrade, please wait.</translation>
    </message>
    <message>
        <source>Please input conference room password.</source>
        <translation>Please input conference room password.</translation>
    </message>
    <message>
        <source>Account nickname cannot be empty!</source>
        <translation>Account nickname cannot be empty!</translation>
    </message>
    <message>
        <source>Entering the conference room, please wait.</source>
        <translation>Entering the conference room, please wait.</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>Conference monitoring</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>Switch server</translation>
    </message>
    <message>
        <source>Modify nickname</source>
        <translation>Modify nickname</translation>
    </message>
    <message>
        <source>Apply temp administrator</source>
        <translation>Apply temp administrator</translation>
    </message>
    <message>
        <source>Refuse synchronization</source>
        <translation>Refuse synchronization</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>More function</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>System setting</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>Exit conference</translation>
    </message>
    <message>
        <source>Please enter the new nickname:</source>
        <translation>Please enter the new nickname:</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Modify nickname failure! %1(Error code %2)</source>
        <translation>Modify nickname failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Please enter the temporary administrator application code:</source>
        <translation>Please enter the temporary administrator application code:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Apply temp administrator failure! %1(Error code %2)</source>
        <translation>Apply temp administrator failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>More functions</source>
        <translation>More functions</translation>
    </message>
    <message>
        <source>Video rounds</source>
        <translation>Video rounds</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Vote</translation>
    </message>
    <message>
        <source>Group discussion</source>
        <translation>Group discussion</translation>
    </message>
    <message>
        <source>Conference operations</source>
        <translation>Conference operations</translation>
    </message>
    <message>
        <source>Conference management</source>
        <translation>Conference management</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>Roll call</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Clearance</source>
        <translation>Clearance</translation>
    </message>
    <message>
        <source>End the meeting</source>
        <translation>End the meeting</translation>
    </message>
    <message>
        <source>Conference setting</source>
        <translation>Conference setting</translation>
    </message>
    <message>
        <source>Conf_authority</source>
        <translation>Conference authority</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>Make sure to clearance?</source>
        <translation>Make sure to clearance?</translation>
    </message>
    <message>
        <source>Clearance failure! %1(Error code %2)</source>
        <translation>Clearance failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>It is forbidden to end the meeting during group discussion.</source>
        <translation>It is forbidden to end the meeting during group discussion.</translation>
    </message>
    <message>
        <source>Do you want to close this meeting now? (room will be deleted)</source>
        <translation>Do you want to close this meeting now? (room will be deleted)</translation>
    </message>
    <message>
        <source>End conference failure! %1(Error code %2)</source>
        <translation>End conference failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Start server recording failure! %1(Error code %2)</source>
        <translation>Start server recording failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop server recording failure! %1(Error code %2)</source>
        <translation>Stop server recording failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>It is forbidden to lock the meeting room during group discussion.</source>
        <translation>It is forbidden to lock the meeting room during group discussion.</translation>
    </message>
    <message>
        <source>Stop round tour</source>
        <translation>Stop round tour</translation>
    </message>
    <message>
        <source>Video round tour</source>
        <translation>Video round tour</translation>
    </message>
    <message>
        <source>Stop_live</source>
        <translation>Stop live</translation>
    </message>
    <message>
        <source>Conf_live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>Stop record</translation>
    </message>
    <message>
        <source>Server record</source>
        <translation>Server record</translation>
    </message>
    <message>
        <source>Unlock room</source>
        <translation>Unlock room</translation>
    </message>
    <message>
        <source>Lock room</source>
        <translation>Lock room</translation>
    </message>
    <message>
        <source>The screen annotation has been saved.</source>
        <translation>The screen annotation has been saved.</translation>
    </message>
    <message>
        <source>The meeting recording has been saved.</source>
        <translation>The meeting recording has been saved.</translation>
    </message>
    <message>
        <source>The video screenshot has been saved.</source>
        <translation>The video screenshot has been saved.</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation>Send to:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>Text message</translation>
    </message>
    <message>
        <source>Text message(%1)</source>
        <translation>Text message(%1)</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Account(%1)</source>
        <translation>Account(%1)</translation>
    </message>
    <message>
        <source>The user is not online.</source>
        <translation>The user is not online.</translation>
    </message>
    <message>
        <source>%1 say: (%2)</source>
        <translation>%1 say: (%2)</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)[%4]</source>
        <translation>%1 said to %2:(%3)[%4]</translation>
    </message>
    <message>
        <source>Private chat</source>
        <translation>Private chat</translation>
    </message>
    <message>
        <source>%1 said to %2:(%3)</source>
        <translation>%1 said to %2:(%3)</translation>
    </message>
    <message>
        <source>Select video device</source>
        <translation>Select video device</translation>
    </message>
    <message>
        <source>More video setting</source>
        <translation>More video setting</translation>
    </message>
    <message>
        <source>Video round tour setting</source>
        <translation>Video round tour setting</translation>
    </message>
    <message>
        <source>Round tour screen:</source>
        <translation>Round tour screen:</translation>
    </message>
    <message>
        <source>Round tour window count:</source>
        <translation>Round tour window count:</translation>
    </message>
    <message>
        <source>Round video display duration:</source>
        <translation>Round video display duration:</translation>
    </message>
    <message>
        <source> second</source>
        <translation> second</translation>
    </message>
    <message>
        <source>Round tour account:</source>
        <translation>Round tour account:</translation>
    </message>
    <message>
        <source>Round tour speaker</source>
        <translation>Round tour speaker</translation>
    </message>
    <message>
        <source>Round tour non speaker</source>
        <translation>Round tour non speaker</translation>
    </message>
    <message>
        <source>Round tour owner</source>
        <translation>Round tour owner</translation>
    </message>
    <message>
        <source>Main video</source>
        <translation>Main video</translation>
    </message>
    <message>
        <source>All video</source>
        <translation>All video</translation>
    </message>
    <message>
        <source>Turn off all open videos before round tour</source>
        <translation>Turn off all open videos before round tour</translation>
    </message>
    <message>
        <source>Start round tour</source>
        <translation>Start round tour</translation>
    </message>
    <message>
        <source>UI error!</source>
        <translation>UI error!</translation>
    </message>
    <message>
        <source>Video round tour window count cannot be empty!</source>
        <translation>Video round tour window count cannot be empty!</translation>
    </message>
    <message>
        <source>There&apos;s not enough video for the round tour!</source>
        <translation>There&apos;s not enough video for the round tour!</translation>
    </message>
    <message>
        <source>Waiting room</source>
        <translation>Waiting room</translation>
    </message>
    <message>
        <source>The current conference room has been locked and the administrator has been informed. Please wait for the administrator to handle.</source>
        <translation>The current conference room has been locked and the administrator has been informed. Please wait for the administrator to handle.</translation>
    </message>
    <message>
        <source>Waiting time:</source>
        <translation>Waiting time:</translation>
    </message>
    <message>
        <source>Audio and video test</source>
        <translation>Audio and video test</translation>
    </message>
    <message>
        <source>Sytem message</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>Exit waiting room</source>
        <translation>Exit waiting room</translation>
    </message>
    <message>
        <source>Whether to exit the waiting room?</source>
        <translation>Whether to exit the waiting room?</translation>
    </message>
    <message>
        <source>The administrator has removed you from the waiting room.</source>
        <translation>The administrator has removed you from the waiting room.</translation>
    </message>
    <message>
        <source>System message:(%1)</source>
        <translation>System message:(%1)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>emoji_Like</source>
        <translation>Like</translation>
    </message>
    <message>
        <source>emoji_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>emoji_Applause</source>
        <translation>Applause</translation>
    </message>
    <message>
        <source>emoji_Raise hands</source>
        <translation>Raise hands</translation>
    </message>
    <message>
        <source>emoji_Flowers</source>
        <translation>Flowers</translation>
    </message>
    <message>
        <source>The image cannot be read.</source>
        <translation>The image cannot be read.</translation>
    </message>
    <message>
        <source>Press enter key to send message</source>
        <translation>Press enter key to send message</translation>
    </message>
    <message>
        <source>Press ctrl+enter key to send message</source>
        <translation>Press ctrl+enter key to send message</translation>
    </message>
    <message>
        <source>Participants(%1)</source>
        <translation>Participants(%1)</translation>
    </message>
    <message>
        <source>My device</source>
        <translation>My device</translation>
    </message>
    <message>
        <source>Cancel_speak</source>
        <translation>Cancel speak</translation>
    </message>
    <message>
        <source>Cancel speak</source>
        <translation>Cancel speak</translation>
    </message>
    <message>
        <source>Apply_speak</source>
        <translation>Apply speak</translation>
    </message>
    <message>
        <source>Apply speak</source>
        <translation>Apply speak</translation>
    </message>
    <message>
        <source>Cancel_keynote</source>
        <translation>Cancel keynote</translation>
    </message>
    <message>
        <source>Cancel keynote speaker</source>
        <translation>Cancel keynote speaker</translation>
    </message>
    <message>
        <source>Apply_keynote</source>
        <translation>Apply keynote</translation>
    </message>
    <message>
        <source>Apply keynote speaker</source>
        <translation>Apply keynote speaker</translation>
    </message>
    <message>
        <source>Cancel_share</source>
        <translation>Cancel share</translation>
    </message>
    <message>
        <source>Cancel share video</source>
        <translation>Cancel share video</translation>
    </message>
    <message>
        <source>Share_video</source>
        <translation>Share video</translation>
    </message>
    <message>
        <source>Share video</source>
        <translation>Share video</translation>
    </message>
    <message>
        <source>Stop_record</source>
        <translation>Stop record</translation>
    </message>
    <message>
        <source>Stop conference record</source>
        <translation>Stop conference record</translation>
    </message>
    <message>
        <source>Conf_record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Start conference record</source>
        <translation>Start conference record</translation>
    </message>
    <message>
        <source>You are set to speak by the administrator.</source>
        <translation>You are set to speak by the administrator.</translation>
    </message>
    <message>
        <source>Administrator rejected your application for speaking.</source>
        <translation>Administrator rejected your application for speaking.</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to speak.</source>
        <translation>Administrator cancelled your right to speak.</translation>
    </message>
    <message>
        <source>Apply keynote speaker failure! %1(Error code %2)</source>
        <translation>Apply keynote speaker failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel keynote speaker failure! %1(Error code %2)</source>
        <translation>Cancel keynote speaker failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>You are set to keynote speaker by the administrator.</source>
        <translation>You are set to keynote speaker by the administrator.</translation>
    </message>
    <message>
        <source>Administrator rejected your application for keynote speaker.</source>
        <translation>Administrator rejected your application for keynote speaker.</translation>
    </message>
    <message>
        <source>Administrator cancelled your right to keynote speaker.</source>
        <translation>Administrator cancelled your right to keynote speaker.</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Main menu</translation>
    </message>
    <message>
        <source>Video screen</source>
        <translation>Video screen</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>Media player</translation>
    </message>
    <message>
        <source>File share</source>
        <translation>File share</translation>
    </message>
    <message>
        <source>Screen share</source>
        <translation>Screen share</translation>
    </message>
    <message>
        <source>Conference record</source>
        <translation>Conference record</translation>
    </message>
    <message>
        <source>Exit group</source>
        <translation>Exit group</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Exit discussion group</source>
        <translation>Exit discussion group</translation>
    </message>
    <message>
        <source>You have been authorized to operate data.</source>
        <translation>You have been authorized to operate data.</translation>
    </message>
    <message>
        <source>You have been cancelled data operation permission.</source>
        <translation>You have been cancelled data operation permission.</translation>
    </message>
    <message>
        <source>Administrator shared your video.</source>
        <translation>Administrator shared your video.</translation>
    </message>
    <message>
        <source>Administrator forbids your video.</source>
        <translation>Administrator forbids your video.</translation>
    </message>
    <message>
        <source>Authorization screen share failure! %1(Error code %2)</source>
        <translation>Authorization screen share failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel authorization screen share failure! %1(Error code %2)</source>
        <translation>Cancel authorization screen share failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>The administrator canceled your screen sharing.</source>
        <translation>The administrator canceled your screen sharing.</translation>
    </message>
    <message>
        <source>The hot key %1 for %2 could not be registered.</source>
        <translation>The hot key %1 for %2 could not be registered.</translation>
    </message>
    <message>
        <source>You have entered the main venue.</source>
        <translation>You have entered the main venue.</translation>
    </message>
    <message>
        <source>You have entered the group discussion.</source>
        <translation>You have entered the group discussion.</translation>
    </message>
    <message>
        <source>Are you sure you want to exit the conference room?</source>
        <translation>Are you sure you want to exit the conference room?</translation>
    </message>
    <message>
        <source>You can choose to return to the main venue or exit the meeting room.</source>
        <translation>You can choose to return to the main venue or exit the meeting room.</translation>
    </message>
    <message>
        <source>Return venue</source>
        <translation>Return venue</translation>
    </message>
    <message>
        <source>The discussion group is not over yet. Do you want to exit the conference room?</source>
        <translation>The discussion group is not over yet. Do you want to exit the conference room?</translation>
    </message>
    <message>
        <source>The current meeting will end in %1 minutes %2 seconds!</source>
        <translation>The current meeting will end in %1 minutes %2 seconds!</translation>
    </message>
    <message>
        <source>The current meeting has ended.</source>
        <translation>The current meeting has ended.</translation>
    </message>
    <message>
        <source>Are you sure you want to kick (%1) out of the conference?</source>
        <translation>Are you sure you want to kick (%1) out of the conference?</translation>
    </message>
    <message>
        <source>Kickout account failure! %1(Error code %2)</source>
        <translation>Kickout account failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>%1 is not available in this version.</source>
        <translation>%1 is not available in this version.</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>Screen sharing</translation>
    </message>
    <message>
        <source>Start server recording.</source>
        <translation>Start server recording.</translation>
    </message>
    <message>
        <source>Stop server recording.</source>
        <translation>Stop server recording.</translation>
    </message>
    <message>
        <source>Enter the meeting failed! %1(Error code %2)</source>
        <translation>Enter the meeting failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>The meeting has been locked, waiting for administrator approval.</source>
        <translation>The meeting has been locked, waiting for administrator approval.</translation>
    </message>
    <message>
        <source>The current meeting has been deleted.</source>
        <translation>The current meeting has been deleted.</translation>
    </message>
    <message>
        <source>Authorization speak failure! %1(Error code %2)</source>
        <translation>Authorization speak failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel authorization speak failure! %1(Error code %2)</source>
        <translation>Cancel authorization speak failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Authorization data operate failure! %1(Error code %2)</source>
        <translation>Authorization data operate failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Cancel authorization data operate failure! %1(Error code %2)</source>
        <translation>Cancel authorization data operate failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply temp administrator succsessful!</source>
        <translation>Apply temp administrator successful!</translation>
    </message>
    <message>
        <source>%1 has been successfully invited out of the conference room by you!</source>
        <translation>%1 has been successfully invited out of the conference room by you!</translation>
    </message>
    <message>
        <source>End conference room failure! %1(Error code %2)</source>
        <translation>End conference room failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Clearance successfully!</source>
        <translation>Clearance successfully!</translation>
    </message>
    <message>
        <source>You have been invited out of the meeting by the administrator.</source>
        <translation>You have been invited out of the meeting by the administrator.</translation>
    </message>
    <message>
        <source>About to quit the meeting! %1(Error code %2)</source>
        <translation>About to quit the meeting! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Only default participants are allowed to enter the current conference room.</source>
        <translation>Only default participants are allowed to enter the current conference room.</translation>
    </message>
    <message>
        <source>Sign in failure! %1(Error code %2)</source>
        <translation>Sign in failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Sign in successful!</source>
        <translation>Sign in successful!</translation>
    </message>
    <message>
        <source>The recording server is valid.</source>
        <translation>The recording server is valid.</translation>
    </message>
    <message>
        <source>The recording server is invalid.</source>
        <translation>The recording server is invalid.</translation>
    </message>
    <message>
        <source>The administrator mutes your microphone.</source>
        <translation>The administrator mutes your microphone.</translation>
    </message>
    <message>
        <source>The administrator turned on your microphone.</source>
        <translation>The administrator turned on your microphone.</translation>
    </message>
    <message>
        <source>The administrator mutes your speakers.</source>
        <translation>The administrator mutes your speakers.</translation>
    </message>
    <message>
        <source>The administrator turned on your speakers.</source>
        <translation>The administrator turned on your speakers.</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Switch layout</source>
        <translation>Switch layout</translation>
    </message>
    <message>
        <source>The current conference room is locked</source>
        <translation>The current conference room is locked</translation>
    </message>
    <message>
        <source>Meeting time</source>
        <translation>Meeting time</translation>
    </message>
    <message>
        <source>Auto hide</source>
        <translation>Auto hide</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>Hide video panel</source>
        <translation>Hide video panel</translation>
    </message>
    <message>
        <source>Hide right panel</source>
        <translation>Hide right panel</translation>
    </message>
    <message>
        <source>Exit fullscreen</source>
        <translation>Exit fullscreen</translation>
    </message>
    <message>
        <source>Show video panel</source>
        <translation>Show video panel</translation>
    </message>
    <message>
        <source>Show right panel</source>
        <translation>Show right panel</translation>
    </message>
    <message>
        <source>Countdown to the end of the meeting: %1</source>
        <translation>Countdown to the end of the meeting: %1</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>The current conference room property changes, video round tour has been stopped.</source>
        <translation>The current conference room property changes, video round tour has been stopped.</translation>
    </message>
    <message>
        <source>Search participants</source>
        <translation>Search participants</translation>
    </message>
    <message>
        <source>No relevant participants found</source>
        <translation>No relevant participants found</translation>
    </message>
    <message>
        <source>Speak seats</source>
        <translation>Speak seats</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>Mute all</translation>
    </message>
    <message>
        <source>Speak seats(%1)</source>
        <translation>Speak seats(%1)</translation>
    </message>
    <message>
        <source>You are disconnected from the conference network connection and are reconnecting...</source>
        <translation>You are disconnected from the conference network connection and are reconnecting...</translation>
    </message>
    <message>
        <source>Failed to open video.</source>
        <translation>Failed to open video.</translation>
    </message>
    <message>
        <source>The video window does not exist.</source>
        <translation>The video window does not exist.</translation>
    </message>
    <message>
        <source>The video window already exists.</source>
        <translation>The video window already exists.</translation>
    </message>
    <message>
        <source>The video cannot be displayed in current split mode.</source>
        <translation>The video cannot be displayed in current split mode.</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Show sharer video only</source>
        <translation>Show sharer video only</translation>
    </message>
    <message>
        <source>Video screenshot failure! %1(Error code %2)</source>
        <translation>Video screenshot failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Video screenshot send to whiteboard failure! %1(Error code %2)</source>
        <translation>Video screenshot send to whiteboard failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Speaker authority</source>
        <translation>Speaker authority</translation>
    </message>
    <message>
        <source>Keynote speaker authority</source>
        <translation>Keynote speaker authority</translation>
    </message>
    <message>
        <source>Temporary administrator</source>
        <translation>Temporary administrator</translation>
    </message>
    <message>
        <source>Kickout</source>
        <translation>Kickout</translation>
    </message>
    <message>
        <source>Remote setting</source>
        <translation>Remote setting</translation>
    </message>
    <message>
        <source>Remote monitor</source>
        <translation>Remote monitor</translation>
    </message>
    <message>
        <source>Loudspeaker mute</source>
        <translation>Loudspeaker mute</translation>
    </message>
    <message>
        <source>Microphone mute</source>
        <translation>Microphone mute</translation>
    </message>
    <message>
        <source>Video window</source>
        <translation>Video window</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>Popup</translation>
    </message>
    <message>
        <source>Rotate and mirror</source>
        <translation>Rotate and mirror</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Video text</source>
        <translation>Video text</translation>
    </message>
    <message>
        <source>Video filling mode</source>
        <translation>Video filling mode</translation>
    </message>
    <message>
        <source>Disable remote preview</source>
        <translation>Disable remote preview</translation>
    </message>
    <message>
        <source>Prohibit</source>
        <translation>Prohibit</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Switch video device</source>
        <translation>Switch video device</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Screenshot saved to file</source>
        <translation>Screenshot saved to file</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Screenshot sent to whiteboard</source>
        <translation>Screenshot sent to whiteboard</translation>
    </message>
    <message>
        <source>Prohibit remote preview video failure! %1(Error code %2)</source>
        <translation>Prohibit remote preview video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Allow remote preview video failure! %1(Error code %2)</source>
        <translation>Allow remote preview video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Set video text type failure! %1(Error code %2)</source>
        <translation>Set video text type failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Set to current device</source>
        <translation>Set to current device</translation>
    </message>
    <message>
        <source>Remove device</source>
        <translation>Remove device</translation>
    </message>
    <message>
        <source>Set current audio output device failure! %1(Error code %2)</source>
        <translation>Set current audio output device failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Set current audio input device failure! %1(Error code %2)</source>
        <translation>Set current audio input device failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Web camera (%1) open failure! %2(Error code %3)</source>
        <translation>Web camera (%1) open failure! %2(Error code %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) open failure! %2(Error code %3)</source>
        <translation>Network streaming (%1) open failure! %2(Error code %3)</translation>
    </message>
    <message>
        <source>Network streaming (%1) stoped</source>
        <translation>Network streaming (%1) stoped</translation>
    </message>
    <message>
        <source>Local device</source>
        <translation>Local device</translation>
    </message>
    <message>
        <source>External device</source>
        <translation>External device</translation>
    </message>
    <message>
        <source>Audio output device</source>
        <translation>Audio output device</translation>
    </message>
    <message>
        <source>Audio input device</source>
        <translation>Audio input device</translation>
    </message>
    <message>
        <source>Video device</source>
        <translation>Video device</translation>
    </message>
    <message>
        <source>Web camera</source>
        <translation>Web camera</translation>
    </message>
    <message>
        <source>Network streaming media</source>
        <translation>Network streaming media</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>Virtual camera</translation>
    </message>
    <message>
        <source>Device properties</source>
        <translation>Device properties</translation>
    </message>
    <message>
        <source>Enable device</source>
        <translation>Enable device</translation>
    </message>
    <message>
        <source>Set main video device</source>
        <translation>Set main video device</translation>
    </message>
    <message>
        <source>Device rename</source>
        <translation>Device rename</translation>
    </message>
    <message>
        <source>Video display name</source>
        <translation>Video display name</translation>
    </message>
    <message>
        <source>Disable device</source>
        <translation>Disable device</translation>
    </message>
    <message>
        <source>Open automatically after enter the room</source>
        <translation>Open automatically after enter the room</translation>
    </message>
    <message>
        <source>Disable audio</source>
        <translation>Disable audio</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Disconnect device</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Connect device</translation>
    </message>
    <message>
        <source>Switch main video device failure! %1(Error code %2)</source>
        <translation>Switch main video device failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Disable remote preview video failure! %1(Error code %2)</source>
        <translation>Disable remote preview video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Disable video failure! %1(Error code %2)</source>
        <translation>Disable video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Enable video failure! %1(Error code %2)</source>
        <translation>Enable video failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Add web camera</source>
        <translation>Add web camera</translation>
    </message>
    <message>
        <source>Add network streaming</source>
        <translation>Add network streaming</translation>
    </message>
    <message>
        <source>Add virtual file camera</source>
        <translation>Add virtual file camera</translation>
    </message>
    <message>
        <source>Stereo mixer</source>
        <translation>Stereo mixer</translation>
    </message>
    <message>
        <source>Remove stereo mixer</source>
        <translation>Remove stereo mixer</translation>
    </message>
    <message>
        <source>Add stereo mixer</source>
        <translation>Add stereo mixer</translation>
    </message>
    <message>
        <source>You can rename the device.</source>
        <translation>You can rename the device.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Input device name</source>
        <translation>Input device name</translation>
    </message>
    <message>
        <source>Please input device name:</source>
        <translation>Please input device name:</translation>
    </message>
    <message>
        <source>Video device name cannot be empty!</source>
        <translation>Video device name cannot be empty!</translation>
    </message>
    <message>
        <source>Change video device name failure! %1(Error code %2)</source>
        <translation>Change video device name failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Input video display name</source>
        <translation>Input video display name</translation>
    </message>
    <message>
        <source>Please input video display name:</source>
        <translation>Please input video display name:</translation>
    </message>
    <message>
        <source>Video display name cannot be empty!</source>
        <translation>Video display name cannot be empty!</translation>
    </message>
    <message>
        <source>Change video display name failure! %1(Error code %2)</source>
        <translation>Change video display name failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Default_name</source>
        <translation>Default name</translation>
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
        <translation>Video device setting</translation>
    </message>
    <message>
        <source>Video mirror y</source>
        <translation>Video mirror y</translation>
    </message>
    <message>
        <source>Video rotate</source>
        <translation>Video rotate</translation>
    </message>
    <message>
        <source>Local video resolution:</source>
        <translation>Local video resolution:</translation>
    </message>
    <message>
        <source>Remote video resolution:</source>
        <translation>Remote video resolution:</translation>
    </message>
    <message>
        <source>Remote video fps:</source>
        <translation>Remote video fps:</translation>
    </message>
    <message>
        <source>Remote video quality:</source>
        <translation>Remote video quality:</translation>
    </message>
    <message>
        <source>Open Audio</source>
        <translation>Open Audio</translation>
    </message>
    <message>
        <source>%1 Fps</source>
        <translation>%1 Fps</translation>
    </message>
    <message>
        <source>Change video format failure! %1(Error code %2)</source>
        <translation>Change video format failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change video remote resolution failure! %1(Error code %2)</source>
        <translation>Change video remote resolution failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change video remote fps failure! %1(Error code %2)</source>
        <translation>Change video remote fps failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change video remote qp failure! %1(Error code %2)</source>
        <translation>Change video remote qp failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change audio volume failure! %1(Error code %2)</source>
        <translation>Change audio volume failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change video mirror y failure! %1(Error code %2)</source>
        <translation>Change video mirror y failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change video rotate failure! %1(Error code %2)</source>
        <translation>Change video rotate failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>Start group discussion</source>
        <translation>Start group discussion</translation>
    </message>
    <message>
        <source>Stop group discussion</source>
        <translation>Stop group discussion</translation>
    </message>
    <message>
        <source>The discussion did not begin</source>
        <translation>The discussion did not begin</translation>
    </message>
    <message>
        <source>Discussion in progress</source>
        <translation>Discussion in progress</translation>
    </message>
    <message>
        <source>Stopping discussion</source>
        <translation>Stopping discussion</translation>
    </message>
    <message>
        <source>Get group discussion failure! %1(Error code %2)</source>
        <translation>Get group discussion failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Start group discussion failure! %1(Error code %2)</source>
        <translation>Start group discussion failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop group discussion failure! %1(Error code %2)</source>
        <translation>Stop group discussion failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>A maximum of %1 discussion groups can be created!</source>
        <translation>A maximum of %1 discussion groups can be created!</translation>
    </message>
    <message>
        <source>Discussion group %1</source>
        <translation>Discussion group %1</translation>
    </message>
    <message>
        <source>Add discussion group</source>
        <translation>Add discussion group</translation>
    </message>
    <message>
        <source>Please input discussion group name.</source>
        <translation>Please input discussion group name.</translation>
    </message>
    <message>
        <source>At least one discussion group is required.</source>
        <translation>At least one discussion group is required.</translation>
    </message>
    <message>
        <source>Rename discussion group</source>
        <translation>Rename discussion group</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Do you want to delete this discussion group?<byte value="xd"/>
After deletion, users under the group will be restored to the unassigned list.</source>
        <translation>Do you want to delete this discussion group?<byte value="xd"/>
After deletion, users under the group will be restored to the unassigned list.</translation>
    </message>
    <message>
        <source>Unassigned group</source>
        <translation>Unassigned group</translation>
    </message>
    <message>
        <source>Main venue</source>
        <translation>Main venue</translation>
    </message>
    <message>
        <source>Move account to group failure! %1(Error code %2)</source>
        <translation>Move account to group failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Do you want to join &quot;%1&quot;?</source>
        <translation>Do you want to join &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Join group discussion failure! %1(Error code %2)</source>
        <translation>Join group discussion failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>%1 accounts</source>
        <translation>%1 accounts</translation>
    </message>
    <message>
        <source>%1 (Not joined)</source>
        <translation>%1 (Not joined)</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Assign account</source>
        <translation>Assign account</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Rename group</translation>
    </message>
    <message>
        <source>Remove group</source>
        <translation>Remove group</translation>
    </message>
    <message>
        <source>Automatically move assigned users to discussion groups</source>
        <translation>Automatically move assigned users to discussion groups</translation>
    </message>
    <message>
        <source>Allow users to select their own discussion groups</source>
        <translation>Allow users to select their own discussion groups</translation>
    </message>
    <message>
        <source>Allow users to return to the main venue at any time</source>
        <translation>Allow users to return to the main venue at any time</translation>
    </message>
    <message>
        <source>Automatically end the discussion in</source>
        <translation>Automatically end the discussion in</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>Returning to the main venue...</source>
        <translation>Returning to the main venue...</translation>
    </message>
    <message>
        <source>Entering the group discussion...</source>
        <translation>Entering the group discussion...</translation>
    </message>
    <message>
        <source>Enter group discussion failure! %1(Error code %2)</source>
        <translation>Enter group discussion failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Return main venue failure! %1(Error code %2)</source>
        <translation>Return main venue failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>The administrator moved you to main venue.</source>
        <translation>The administrator moved you to main venue.</translation>
    </message>
    <message>
        <source>The administrator moved you to discussion group.</source>
        <translation>The administrator moved you to discussion group.</translation>
    </message>
    <message>
        <source>Do you want to join the &quot;%1&quot; discussion group?</source>
        <translation>Do you want to join the &quot;%1&quot; discussion group?</translation>
    </message>
    <message>
        <source>Join now</source>
        <translation>Join now</translation>
    </message>
    <message>
        <source>Join later</source>
        <translation>Join later</translation>
    </message>
    <message>
        <source>The conference room is currently in group discussion.</source>
        <translation>The conference room is currently in group discussion.</translation>
    </message>
    <message>
        <source>The group discussion has ended and will automatically return to the main venue.</source>
        <translation>The group discussion has ended and will automatically return to the main venue.</translation>
    </message>
    <message>
        <source>Data operation authority</source>
        <translation>Data operation authority</translation>
    </message>
    <message>
        <source>Authorization screen share</source>
        <translation>Authorization screen share</translation>
    </message>
    <message>
        <source>Microphone mute failure! %1(Error code %2)</source>
        <translation>Microphone mute failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Microphone open failure! %1(Error code %2)</source>
        <translation>Microphone open failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Loudspeaker mute failure! %1(Error code %2)</source>
        <translation>Loudspeaker mute failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Loudspeaker open failure! %1(Error code %2)</source>
        <translation>Loudspeaker open failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Waiting room(%1)</source>
        <translation>Waiting room(%1)</translation>
    </message>
    <message>
        <source>%1 is waiting in the waiting room.</source>
        <translation>%1 is waiting in the waiting room.</translation>
    </message>
    <message>
        <source>Conference authority</source>
        <translation>Conference authority</translation>
    </message>
    <message>
        <source>Management model</source>
        <translation>Management model</translation>
    </message>
    <message>
        <source>Free speech</source>
        <translation>Free speech</translation>
    </message>
    <message>
        <source>Management speech</source>
        <translation>Management speech</translation>
    </message>
    <message>
        <source>All mute</source>
        <translation>All mute</translation>
    </message>
    <message>
        <source>Preview video</source>
        <translation>Preview video</translation>
    </message>
    <message>
        <source>Speaker video</source>
        <translation>Speaker video</translation>
    </message>
    <message>
        <source>Administrator video</source>
        <translation>Administrator video</translation>
    </message>
    <message>
        <source>Disable all video</source>
        <translation>Disable all video</translation>
    </message>
    <message>
        <source>Conference recording</source>
        <translation>Conference recording</translation>
    </message>
    <message>
        <source>Conference live</source>
        <translation>Conference live</translation>
    </message>
    <message>
        <source>Force meeting synchronization</source>
        <translation>Force meeting synchronization</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>The user is offline.</source>
        <translation>The user is offline.</translation>
    </message>
    <message>
        <source>Sort by nickname ascending</source>
        <translation>Sort by nickname ascending</translation>
    </message>
    <message>
        <source>Sort by nickname descending</source>
        <translation>Sort by nickname descending</translation>
    </message>
    <message>
        <source>Automatically move to last after speaking</source>
        <translation>Automatically move to last after speaking</translation>
    </message>
    <message>
        <source>Automatically remove after speaking</source>
        <translation>Automatically remove after speaking</translation>
    </message>
    <message>
        <source>Remain position after speaking</source>
        <translation>Remain position after speaking</translation>
    </message>
    <message>
        <source>Automatically add apply speak user</source>
        <translation>Automatically add apply speak user</translation>
    </message>
    <message>
        <source>Automatically remove offline users</source>
        <translation>Automatically remove offline users</translation>
    </message>
    <message>
        <source>Empty the speaking seats</source>
        <translation>Empty the speaking seats</translation>
    </message>
    <message>
        <source>Select account</source>
        <translation>Select account</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Reject all</source>
        <translation>Reject all</translation>
    </message>
    <message>
        <source>Allow all</source>
        <translation>Allow all</translation>
    </message>
    <message>
        <source>Send text message failure! %1(Error code %2)</source>
        <translation>Send text message failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>Audio basic setting</source>
        <translation>Audio basic setting</translation>
    </message>
    <message>
        <source>Auto use new output audio device</source>
        <translation>Auto use new output audio device</translation>
    </message>
    <message>
        <source>Auto use new input audio device</source>
        <translation>Auto use new input audio device</translation>
    </message>
    <message>
        <source>Voice stimulation:</source>
        <translation>Voice stimulation:</translation>
    </message>
    <message>
        <source>Audio advanced setting</source>
        <translation>Audio advanced setting</translation>
    </message>
    <message>
        <source>Audio codec mode:</source>
        <translation>Audio codec mode:</translation>
    </message>
    <message>
        <source>Audio echo control</source>
        <translation>Audio echo control</translation>
    </message>
    <message>
        <source>Audio noise suppression</source>
        <translation>Audio noise suppression</translation>
    </message>
    <message>
        <source>Audio automatic gain control</source>
        <translation>Audio automatic gain control</translation>
    </message>
    <message>
        <source>Audio voice activation detection</source>
        <translation>Audio voice activation detection</translation>
    </message>
    <message>
        <source>High pass filter</source>
        <translation>High pass filter</translation>
    </message>
    <message>
        <source>Send comfortable noise</source>
        <translation>Send comfortable noise</translation>
    </message>
    <message>
        <source>Audio delay mode:</source>
        <translation>Audio delay mode:</translation>
    </message>
    <message>
        <source>Audio io mode:</source>
        <translation>Audio io mode:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Display in window %1</source>
        <translation>Display in window %1</translation>
    </message>
    <message>
        <source>Change codec mode failure! %1(Error code %2)</source>
        <translation>Change codec mode failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change delay mode failure! %1(Error code %2)</source>
        <translation>Change delay mode failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change io mode failure! %1(Error code %2)</source>
        <translation>Change io mode failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Self adaption</source>
        <translation>Self adaption</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Media play</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>Last setting</source>
        <translation>Last setting</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Normal window</source>
        <translation>Normal window</translation>
    </message>
    <message>
        <source>Maximize window</source>
        <translation>Maximize window</translation>
    </message>
    <message>
        <source>Full screen window</source>
        <translation>Full screen window</translation>
    </message>
    <message>
        <source>Auto preview owner video:</source>
        <translation>Auto preview owner video:</translation>
    </message>
    <message>
        <source>Auto preview speaker video:</source>
        <translation>Auto preview speaker video:</translation>
    </message>
    <message>
        <source>Auto close speaker video:</source>
        <translation>Auto close speaker video:</translation>
    </message>
    <message>
        <source>Open hot key</source>
        <translation>Open hot key</translation>
    </message>
    <message>
        <source>This key is already taken by another program or hot key.</source>
        <translation>This key is already taken by another program or hot key.</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Program hotkey</source>
        <translation>Program hotkey</translation>
    </message>
    <message>
        <source>Global hotkey</source>
        <translation>Global hotkey</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before live</source>
        <translation>Pop up settings dialog box before live</translation>
    </message>
    <message>
        <source>Mix live broadcast</source>
        <translation>Mix live broadcast</translation>
    </message>
    <message>
        <source>Screen live broadcast</source>
        <translation>Screen live broadcast</translation>
    </message>
    <message>
        <source>Live address:</source>
        <translation>Live address:</translation>
    </message>
    <message>
        <source>Live code:</source>
        <translation>Live code:</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Prohibit live broadcast of its own program interface(Multi display not supported)</source>
        <translation>Prohibit live broadcast of its own program interface(Multi display not supported)</translation>
    </message>
    <message>
        <source>The current video source is in use and cannot be set.</source>
        <translation>The current video source is in use and cannot be set.</translation>
    </message>
    <message>
        <source>Pop up settings dialog box before recording</source>
        <translation>Pop up settings dialog box before recording</translation>
    </message>
    <message>
        <source>Record format:</source>
        <translation>Record format:</translation>
    </message>
    <message>
        <source>Mix record</source>
        <translation>Mix record</translation>
    </message>
    <message>
        <source>Screen record</source>
        <translation>Screen record</translation>
    </message>
    <message>
        <source>Prohibit recording of its own program interface(Multi display not supported)</source>
        <translation>Prohibit recording of its own program interface(Multi display not supported)</translation>
    </message>
    <message>
        <source>Record storage setting</source>
        <translation>Record storage setting</translation>
    </message>
    <message>
        <source>Auto split record file</source>
        <translation>Auto split record file</translation>
    </message>
    <message>
        <source>Split by time</source>
        <translation>Split by time</translation>
    </message>
    <message>
        <source>Single file time:</source>
        <translation>Single file time:</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Split by size</source>
        <translation>Split by size</translation>
    </message>
    <message>
        <source>Single file size:</source>
        <translation>Single file size:</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Record save path:</source>
        <translation>Record save path:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Basic setting</source>
        <translation>Basic setting</translation>
    </message>
    <message>
        <source>Screen capture fps:</source>
        <translation>Screen capture fps:</translation>
    </message>
    <message>
        <source>Encode quality:</source>
        <translation>Encode quality:</translation>
    </message>
    <message>
        <source>Share computer sound while sharing</source>
        <translation>Share computer sound while sharing</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface when sharing(Multi display not supported)</source>
        <translation>Forbid sharing own program interface when sharing(Multi display not supported)</translation>
    </message>
    <message>
        <source>Automatically watch other people share</source>
        <translation>Automatically watch other people share</translation>
    </message>
    <message>
        <source>Screen annotation path:</source>
        <translation>Screen annotation path:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Hot key</source>
        <translation>Hot key</translation>
    </message>
    <message>
        <source>Hide advanced setting</source>
        <translation>Hide advanced setting</translation>
    </message>
    <message>
        <source>Display advanced setting</source>
        <translation>Display advanced setting</translation>
    </message>
    <message>
        <source>Video text setting</source>
        <translation>Video text setting</translation>
    </message>
    <message>
        <source>Text display:</source>
        <translation>Text display:</translation>
    </message>
    <message>
        <source>Text position:</source>
        <translation>Text position:</translation>
    </message>
    <message>
        <source>Other setting</source>
        <translation>Other setting</translation>
    </message>
    <message>
        <source>Display volume bar on video window</source>
        <translation>Display volume bar on video window</translation>
    </message>
    <message>
        <source>Video filling mode:</source>
        <translation>Video filling mode:</translation>
    </message>
    <message>
        <source>Mixed screen video source setting</source>
        <translation>Mixed screen video source setting</translation>
    </message>
    <message>
        <source>Video resolution:</source>
        <translation>Video resolution:</translation>
    </message>
    <message>
        <source>Video fps:</source>
        <translation>Video fps:</translation>
    </message>
    <message>
        <source>Video quality:</source>
        <translation>Video quality:</translation>
    </message>
    <message>
        <source>Video layout:</source>
        <translation>Video layout:</translation>
    </message>
    <message>
        <source>Audio sample rate:</source>
        <translation>Audio sample rate:</translation>
    </message>
    <message>
        <source>Audio channel:</source>
        <translation>Audio channel:</translation>
    </message>
    <message>
        <source>Select users:</source>
        <translation>Select users:</translation>
    </message>
    <message>
        <source>Desktop video source settings</source>
        <translation>Desktop video source settings</translation>
    </message>
    <message>
        <source>Video zoom:</source>
        <translation>Video zoom:</translation>
    </message>
    <message>
        <source>Capture computer sound at the same time</source>
        <translation>Capture computer sound at the same time</translation>
    </message>
    <message>
        <source>Video snapshot path:</source>
        <translation>Video snapshot path:</translation>
    </message>
    <message>
        <source>Video advanced setting</source>
        <translation>Video advanced setting</translation>
    </message>
    <message>
        <source>Anti jitter rendering</source>
        <translation>Anti jitter rendering</translation>
    </message>
    <message>
        <source>Preview activation detection</source>
        <translation>Preview activation detection</translation>
    </message>
    <message>
        <source>Scalable video coding send</source>
        <translation>Scalable video coding send</translation>
    </message>
    <message>
        <source>Scalable video coding receive:</source>
        <translation>Scalable video coding receive:</translation>
    </message>
    <message>
        <source>Coding control mode:</source>
        <translation>Coding control mode:</translation>
    </message>
    <message>
        <source>Quality scale:</source>
        <translation>Quality scale:</translation>
    </message>
    <message>
        <source>Compatible acquisition card(need to restart client)</source>
        <translation>Compatible acquisition card(need to restart client)</translation>
    </message>
    <message>
        <source>Display video information on video window</source>
        <translation>Display video information on video window</translation>
    </message>
    <message>
        <source>Set video text config failure! %1(Error code %2)</source>
        <translation>Set video text config failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Init ui setting</source>
        <translation>Init ui setting</translation>
    </message>
    <message>
        <source>Default main layout:</source>
        <translation>Default main layout:</translation>
    </message>
    <message>
        <source>Default module:</source>
        <translation>Default module:</translation>
    </message>
    <message>
        <source>Default video screen:</source>
        <translation>Default video screen:</translation>
    </message>
    <message>
        <source>Video container:</source>
        <translation>Video container:</translation>
    </message>
    <message>
        <source>Right panel:</source>
        <translation>Right panel:</translation>
    </message>
    <message>
        <source>Right panel default module:</source>
        <translation>Right panel default module:</translation>
    </message>
    <message>
        <source>Window state:</source>
        <translation>Window state:</translation>
    </message>
    <message>
        <source>Init operate setting</source>
        <translation>Init operate setting</translation>
    </message>
    <message>
        <source>Auto apply speak</source>
        <translation>Auto apply speak</translation>
    </message>
    <message>
        <source>Auto share video</source>
        <translation>Auto share video</translation>
    </message>
    <message>
        <source>The conference room is currently voting.</source>
        <translation>The conference room is currently voting.</translation>
    </message>
    <message>
        <source>View now</source>
        <translation>View now</translation>
    </message>
    <message>
        <source>Vote topic</source>
        <translation>Vote topic</translation>
    </message>
    <message>
        <source>Please enter a topic</source>
        <translation>Please enter a topic</translation>
    </message>
    <message>
        <source>Topic description</source>
        <translation>Topic description</translation>
    </message>
    <message>
        <source>Please enter a description (optional)</source>
        <translation>Please enter a description (optional)</translation>
    </message>
    <message>
        <source>Vote options</source>
        <translation>Vote options</translation>
    </message>
    <message>
        <source>+ Add option</source>
        <translation>+ Add option</translation>
    </message>
    <message>
        <source>Option type</source>
        <translation>Option type</translation>
    </message>
    <message>
        <source>Single choice</source>
        <translation>Single choice</translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation>Multiple choice</translation>
    </message>
    <message>
        <source>Maximum optional quantity:</source>
        <translation>Maximum optional quantity:</translation>
    </message>
    <message>
        <source>Anonymous vote</source>
        <translation>Anonymous vote</translation>
    </message>
    <message>
        <source>Voting topic cannot be empty!</source>
        <translation>Voting topic cannot be empty!</translation>
    </message>
    <message>
        <source>There are at least two voting options!</source>
        <translation>There are at least two voting options!</translation>
    </message>
    <message>
        <source>Create vote failure! %1(Error code %2)</source>
        <translation>Create vote failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Modify vote successfully.</source>
        <translation>Modify vote successfully.</translation>
    </message>
    <message>
        <source>Modify vote failure! %1(Error code %2)</source>
        <translation>Modify vote failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Do you want to start voting?</source>
        <translation>Do you want to start voting?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the vote?</source>
        <translation>Are you sure you want to delete the vote?</translation>
    </message>
    <message>
        <source>Start voting failure! %1(Error code %2)</source>
        <translation>Start voting failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Delete vote failure! %1(Error code %2)</source>
        <translation>Delete vote failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Back to list</source>
        <translation>Back to list</translation>
    </message>
    <message>
        <source>New vote</source>
        <translation>New vote</translation>
    </message>
    <message>
        <source>Start vote</source>
        <translation>Start vote</translation>
    </message>
    <message>
        <source>Stop vote</source>
        <translation>Stop vote</translation>
    </message>
    <message>
        <source>Publish result</source>
        <translation>Publish result</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Create vote successfully.</source>
        <translation>Create vote successfully.</translation>
    </message>
    <message>
        <source>Stop voting failure! %1(Error code %2)</source>
        <translation>Stop voting failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Publish voting results failure! %1(Error code %2)</source>
        <translation>Publish voting results failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Submit vote failure! %1(Error code %2)</source>
        <translation>Submit vote failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Vote submitted successfully.</source>
        <translation>Vote submitted successfully.</translation>
    </message>
    <message>
        <source>Option:</source>
        <translation>Option:</translation>
    </message>
    <message>
        <source>Who voted for this option(%1)</source>
        <translation>Who voted for this option(%1)</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>Option %1</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>Voters: %1, votes: %2</source>
        <translation>Voters: %1, votes: %2</translation>
    </message>
    <message>
        <source>Multiple choice, up to %1</source>
        <translation>Multiple choice, up to %1</translation>
    </message>
    <message>
        <source>(Anonymous vote)</source>
        <translation>(Anonymous vote)</translation>
    </message>
    <message>
        <source>%v votes</source>
        <translation>%v votes</translation>
    </message>
    <message>
        <source>Do you want to submit a vote?</source>
        <translation>Do you want to submit a vote?</translation>
    </message>
    <message>
        <source>You have not selected any options!</source>
        <translation>You have not selected any options!</translation>
    </message>
    <message>
        <source>Your selection exceeds the maximum number allowed!</source>
        <translation>Your selection exceeds the maximum number allowed!</translation>
    </message>
    <message>
        <source>Do you want to stop voting?</source>
        <translation>Do you want to stop voting?</translation>
    </message>
    <message>
        <source>Do you want to publish voting results?</source>
        <translation>Do you want to publish voting results?</translation>
    </message>
    <message>
        <source>Voter</source>
        <translation>Voter</translation>
    </message>
    <message>
        <source>Voting time</source>
        <translation>Voting time</translation>
    </message>
    <message>
        <source>Voting result</source>
        <translation>Voting result</translation>
    </message>
    <message>
        <source>Export file</source>
        <translation>Export file</translation>
    </message>
    <message>
        <source>Excel file(*.xlsx)</source>
        <translation>Excel file(*.xlsx)</translation>
    </message>
    <message>
        <source>Export voting result failed!</source>
        <translation>Export voting result failed!</translation>
    </message>
    <message>
        <source>The current meeting is being signed in.</source>
        <translation>The current meeting is being signed in.</translation>
    </message>
    <message>
        <source>Sign in failed! %1(Error code %2)</source>
        <translation>Sign in failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Sign in result</source>
        <translation>Sign in result</translation>
    </message>
    <message>
        <source>Sign in state</source>
        <translation>Sign in state</translation>
    </message>
    <message>
        <source>Sign in time</source>
        <translation>Sign in time</translation>
    </message>
    <message>
        <source>Export sign in result failed!</source>
        <translation>Export sign in result failed!</translation>
    </message>
    <message>
        <source>Roll call result</source>
        <translation>Roll call result</translation>
    </message>
    <message>
        <source>Roll call state</source>
        <translation>Roll call state</translation>
    </message>
    <message>
        <source>Roll call time</source>
        <translation>Roll call time</translation>
    </message>
    <message>
        <source>Export roll call result failed!</source>
        <translation>Export roll call result failed!</translation>
    </message>
    <message>
        <source>Html file(*.html);;Text file(*.txt)</source>
        <translation>Html file(*.html);;Text file(*.txt)</translation>
    </message>
    <message>
        <source>%1-%2-%3 %4:%5:%6</source>
        <translation>%1-%2-%3 %4:%5:%6</translation>
    </message>
    <message>
        <source>Conference time: %1</source>
        <translation>Conference time: %1</translation>
    </message>
    <message>
        <source>Already sign in</source>
        <translation>Already sign in</translation>
    </message>
    <message>
        <source>Number of participants

%1</source>
        <translation>Number of participants

%1</translation>
    </message>
    <message>
        <source>Actual number of sign in

%1</source>
        <translation>Actual number of sign in

%1</translation>
    </message>
    <message>
        <source>Number of not sign in

%1</source>
        <translation>Number of not sign in

%1</translation>
    </message>
    <message>
        <source>Sign in rate

%1%</source>
        <translation>Sign in rate

%1%</translation>
    </message>
    <message>
        <source>Sign in not started</source>
        <translation>Sign in not started</translation>
    </message>
    <message>
        <source>Sign in has ended</source>
        <translation>Sign in has ended</translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation>Signing in</translation>
    </message>
    <message>
        <source>Stop sign in</source>
        <translation>Stop sign in</translation>
    </message>
    <message>
        <source>Start sign in</source>
        <translation>Start sign in</translation>
    </message>
    <message>
        <source>Start sign in failed! %1(Error code %2)</source>
        <translation>Start sign in failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop sign in failed! %1(Error code %2)</source>
        <translation>Stop sign in failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Get sign in record failed! %1(Error code %2)</source>
        <translation>Get sign in record failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Conference subtitles</source>
        <translation>Conference subtitles</translation>
    </message>
    <message>
        <source>Exceeded the maximum number of documents whiteboard can open.</source>
        <translation>Exceeded the maximum number of documents whiteboard can open.</translation>
    </message>
    <message>
        <source>Exceeded the maximum document size that whiteboard can open.</source>
        <translation>Exceeded the maximum document size that whiteboard can open.</translation>
    </message>
    <message>
        <source>Whiteboard false</source>
        <translation>Whiteboard false</translation>
    </message>
    <message>
        <source>No whiteboard data operation authority</source>
        <translation>No whiteboard data operation authority</translation>
    </message>
    <message>
        <source>Whiteboard network error</source>
        <translation>Whiteboard network error</translation>
    </message>
    <message>
        <source>Whiteboard locked</source>
        <translation>Whiteboard locked</translation>
    </message>
    <message>
        <source>Whiteboard conflict</source>
        <translation>Whiteboard conflict</translation>
    </message>
    <message>
        <source>Whiteboard file does not exist</source>
        <translation>Whiteboard file does not exist</translation>
    </message>
    <message>
        <source>Invalid whiteboard file</source>
        <translation>Invalid whiteboard file</translation>
    </message>
    <message>
        <source>Whiteboard file already exists</source>
        <translation>Whiteboard file already exists</translation>
    </message>
    <message>
        <source>Error in whiteboard analysis</source>
        <translation>Error in whiteboard analysis</translation>
    </message>
    <message>
        <source>Whiteboard analysis not initialized</source>
        <translation>Whiteboard analysis not initialized</translation>
    </message>
    <message>
        <source>Whiteboard analysis timeout</source>
        <translation>Whiteboard analysis timeout</translation>
    </message>
    <message>
        <source>Whiteboard analysis failed</source>
        <translation>Whiteboard analysis failed</translation>
    </message>
    <message>
        <source>Office not detected</source>
        <translation>Office not detected</translation>
    </message>
    <message>
        <source>Office version too low</source>
        <translation>Office version too low</translation>
    </message>
    <message>
        <source>The document requires a password</source>
        <translation>The document requires a password</translation>
    </message>
    <message>
        <source>Wrong document password</source>
        <translation>Wrong document password</translation>
    </message>
    <message>
        <source>Error loading virtual printer</source>
        <translation>Error loading virtual printer</translation>
    </message>
    <message>
        <source>The document is still being saved as pictures</source>
        <translation>The document is still being saved as pictures</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>Open document</translation>
    </message>
    <message>
        <source>Whiteboard file(*.ewb);;Jpg file(*.jpg);;Png file(*.png)</source>
        <translation>Whiteboard file(*.ewb);;Jpg file(*.jpg);;Png file(*.png)</translation>
    </message>
    <message>
        <source>Save document failed failure! %1(Error code %2)</source>
        <translation>Save document failed failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Docment name cannot contain any of the following characters: \ /:*?&lt;&gt;|!</source>
        <translation>Docment name cannot contain any of the following characters: \ /:*?&lt;&gt;|!</translation>
    </message>
    <message>
        <source>Rename document</source>
        <translation>Rename document</translation>
    </message>
    <message>
        <source>Document name cannot be empty!</source>
        <translation>Document name cannot be empty!</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Fit to width</source>
        <translation>Fit to width</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom out(Ctrl + Minus key)</source>
        <translation>Zoom out(Ctrl + Minus key)</translation>
    </message>
    <message>
        <source>Zoom in(Ctrl + Plus key)</source>
        <translation>Zoom in(Ctrl + Plus key)</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Thumbnail</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Play the slide show</source>
        <translation>Play the slide show</translation>
    </message>
    <message>
        <source>Next step of the slide show</source>
        <translation>Next step of the slide show</translation>
    </message>
    <message>
        <source>Stop the slide show</source>
        <translation>Stop the slide show</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf)</source>
        <translation>Adobe PDF file(*.pdf)</translation>
    </message>
    <message>
        <source>All supported files</source>
        <translation>All supported files</translation>
    </message>
    <message>
        <source>Adobe PDF file(*.pdf);;Image file(*.bmp;*.jpg;*.jpeg;*.png);;Text file(*.txt);;Microsoft Word file(*.doc;*.dot;*.docx);;Microsoft Excel file(*.xls;*.xlsx);;Microsoft PowerPoint file(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG file(*.dwg);;Medical image file(*.dcm);;Whiteboard file(*.ewb);;All file(*)</source>
        <translation>Adobe PDF file(*.pdf);;Image file(*.bmp;*.jpg;*.jpeg;*.png);;Text file(*.txt);;Microsoft Word file(*.doc;*.dot;*.docx);;Microsoft Excel file(*.xls;*.xlsx);;Microsoft PowerPoint file(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG file(*.dwg);;Medical image file(*.dcm);;Whiteboard file(*.ewb);;All file(*)</translation>
    </message>
    <message>
        <source>Create new document failed failure! %1(Error code %2)</source>
        <translation>Create new document failed failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Open document failed failure! %1(Error code %2)</source>
        <translation>Open document failed failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Electronic whiteboard</source>
        <translation>Electronic whiteboard</translation>
    </message>
    <message>
        <source>There are currently documents under analysis!</source>
        <translation>There are currently documents under analysis!</translation>
    </message>
    <message>
        <source>Document name:</source>
        <translation>Document name:</translation>
    </message>
    <message>
        <source>Document size:</source>
        <translation>Document size:</translation>
    </message>
    <message>
        <source>Document page number:</source>
        <translation>Document page number:</translation>
    </message>
    <message>
        <source>Don&apos;t prompt again</source>
        <translation>Don&apos;t prompt again</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Document pages must be greater than 0!</source>
        <translation>Document pages must be greater than 0!</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Document task</source>
        <translation>Document task</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Do you want to remove the documents?</source>
        <translation>Do you want to remove the documents?</translation>
    </message>
    <message>
        <source>%1 task</source>
        <translation>%1 task</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Analyzing</source>
        <translation>Analyzing</translation>
    </message>
    <message>
        <source>Analysis document failure! %1(Error code %2)</source>
        <translation>Analysis document failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Whiteboard task list</source>
        <translation>Whiteboard task list</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>Cancel all</translation>
    </message>
    <message>
        <source>Need password</source>
        <translation>Need password</translation>
    </message>
    <message>
        <source>This document is password protected. Please enter a password.</source>
        <translation>This document is password protected. Please enter a password.</translation>
    </message>
    <message>
        <source>Network streaming device</source>
        <translation>Network streaming device</translation>
    </message>
    <message>
        <source>Stream name:</source>
        <translation>Stream name:</translation>
    </message>
    <message>
        <source>Authentication account:</source>
        <translation>Authentication account:</translation>
    </message>
    <message>
        <source>Authentication password:</source>
        <translation>Authentication password:</translation>
    </message>
    <message>
        <source>Stream address:</source>
        <translation>Stream address:</translation>
    </message>
    <message>
        <source>Automatically connect</source>
        <translation>Automatically connect</translation>
    </message>
    <message>
        <source>Low delay</source>
        <translation>Low delay</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Add device</source>
        <translation>Add device</translation>
    </message>
    <message>
        <source>Network streaming name cannot be empty!</source>
        <translation>Network streaming name cannot be empty!</translation>
    </message>
    <message>
        <source>Network streaming address cannot be empty!</source>
        <translation>Network streaming address cannot be empty!</translation>
    </message>
    <message>
        <source>Connect network streaming device failure!</source>
        <translation>Connect network streaming device failure!</translation>
    </message>
    <message>
        <source>Connect network streaming device failure! %1(Error code %2)</source>
        <translation>Connect network streaming device failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Failed to preview picture.</source>
        <translation>Failed to preview picture.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Virtual file camera</source>
        <translation>Virtual file camera</translation>
    </message>
    <message>
        <source>Camera name:</source>
        <translation>Camera name:</translation>
    </message>
    <message>
        <source>Read virtual camera device file failure!</source>
        <translation>Read virtual camera device file failure!</translation>
    </message>
    <message>
        <source>Virtual camera name cannot be empty!</source>
        <translation>Virtual camera name cannot be empty!</translation>
    </message>
    <message>
        <source>Please select virtual camera file!</source>
        <translation>Please select virtual camera file!</translation>
    </message>
    <message>
        <source>The picture file does not exist, please delete the device and add it again!</source>
        <translation>The picture file does not exist, please delete the device and add it again!</translation>
    </message>
    <message>
        <source>Add virtual file camera device failure!</source>
        <translation>Add virtual file camera device failure!</translation>
    </message>
    <message>
        <source>Web camera name:</source>
        <translation>Web camera name:</translation>
    </message>
    <message>
        <source>Web camera address:</source>
        <translation>Web camera address:</translation>
    </message>
    <message>
        <source>Web camera port:</source>
        <translation>Web camera port:</translation>
    </message>
    <message>
        <source>Web camera name cannot be empty!</source>
        <translation>Web camera name cannot be empty!</translation>
    </message>
    <message>
        <source>Web camera address cannot be empty!</source>
        <translation>Web camera address cannot be empty!</translation>
    </message>
    <message>
        <source>Web camera port cannot be empty!</source>
        <translation>Web camera port cannot be empty!</translation>
    </message>
    <message>
        <source>Get web camera info failure! %1(Error code %2)</source>
        <translation>Get web camera info failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>No web camera was found.</source>
        <translation>No web camera was found.</translation>
    </message>
    <message>
        <source>(PTZ)</source>
        <translation>(PTZ)</translation>
    </message>
    <message>
        <source>Web camera search failed! %1(Error code %2)</source>
        <translation>Web camera search failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Connect web camera device failure!</source>
        <translation>Connect web camera device failure!</translation>
    </message>
    <message>
        <source>Connect web camera device failure! %1(Error code %2)</source>
        <translation>Connect web camera device failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>PTZ setting</source>
        <translation>PTZ setting</translation>
    </message>
    <message>
        <source>No detectable COM interface!</source>
        <translation>No detectable COM interface!</translation>
    </message>
    <message>
        <source>PTZ protocol type:</source>
        <translation>PTZ protocol type:</translation>
    </message>
    <message>
        <source>PTZ com port:</source>
        <translation>PTZ com port:</translation>
    </message>
    <message>
        <source>PTZ baud rate:</source>
        <translation>PTZ baud rate:</translation>
    </message>
    <message>
        <source>PTZ address bit:</source>
        <translation>PTZ address bit:</translation>
    </message>
    <message>
        <source>Hide PTZ setting</source>
        <translation>Hide PTZ setting</translation>
    </message>
    <message>
        <source>Display PTZ setting</source>
        <translation>Display PTZ setting</translation>
    </message>
    <message>
        <source>Ptz control</source>
        <translation>Ptz control</translation>
    </message>
    <message>
        <source>Rename preset bit</source>
        <translation>Rename preset bit</translation>
    </message>
    <message>
        <source>Default_preset</source>
        <translation>Default preset</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Goto</source>
        <translation>Goto</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Horizontal speed</source>
        <translation>Horizontal speed</translation>
    </message>
    <message>
        <source>Vertical speed</source>
        <translation>Vertical speed</translation>
    </message>
    <message>
        <source>Zoom speed</source>
        <translation>Zoom speed</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Preset %1</translation>
    </message>
    <message>
        <source>Preset %1(%2)</source>
        <translation>Preset %1(%2)</translation>
    </message>
    <message>
        <source>Get ptz preset info failure! %1(Error code %2)</source>
        <translation>Get ptz preset info failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Deep: +%1</source>
        <translation>Deep: +%1</translation>
    </message>
    <message>
        <source>Normal: %1</source>
        <translation>Normal %1</translation>
    </message>
    <message>
        <source>Sharp: +%1</source>
        <translation>Sharp: +%1</translation>
    </message>
    <message>
        <source>Start test</source>
        <translation>Start test</translation>
    </message>
    <message>
        <source>Audio output device:</source>
        <translation>Audio output device:</translation>
    </message>
    <message>
        <source>Volume output level:</source>
        <translation>Volume output level:</translation>
    </message>
    <message>
        <source>Audio output volume:</source>
        <translation>Audio output volume:</translation>
    </message>
    <message>
        <source>Audio input device:</source>
        <translation>Audio input device:</translation>
    </message>
    <message>
        <source>Volume input level:</source>
        <translation>Volume input level:</translation>
    </message>
    <message>
        <source>Audio input volume:</source>
        <translation>Audio input volume:</translation>
    </message>
    <message>
        <source>Tone adjustment:</source>
        <translation>Tone adjustment:</translation>
    </message>
    <message>
        <source>Video test</source>
        <translation>Video test</translation>
    </message>
    <message>
        <source>Main video device:</source>
        <translation>Main video device:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>The current conference room has all the mute!</source>
        <translation>The current conference room has all the mute!</translation>
    </message>
    <message>
        <source>Start audio output device test failed! %1(Error code %2)</source>
        <translation>Start audio output device test failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop test</source>
        <translation>Stop test</translation>
    </message>
    <message>
        <source>Start audio input device test failed! %1(Error code %2)</source>
        <translation>Start audio input device test failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1kbps</source>
        <translation>%1kbps</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Delay:</translation>
    </message>
    <message>
        <source>Upload flow:</source>
        <translation>Upload flow:</translation>
    </message>
    <message>
        <source>Download flow:</source>
        <translation>Download flow:</translation>
    </message>
    <message>
        <source>In the seat</source>
        <translation>In the seat</translation>
    </message>
    <message>
        <source>Absent</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>Sequence roll call</source>
        <translation>Sequence roll call</translation>
    </message>
    <message>
        <source>Random roll call</source>
        <translation>Random roll call</translation>
    </message>
    <message>
        <source>Voice roll call</source>
        <translation>Voice roll call</translation>
    </message>
    <message>
        <source>All stop speaking</source>
        <translation>All stop speaking</translation>
    </message>
    <message>
        <source>Roll call finish!</source>
        <translation>Roll call finish!</translation>
    </message>
    <message>
        <source>Actual number of roll call

%1</source>
        <translation>Actual number of roll call

%1</translation>
    </message>
    <message>
        <source>Number of not roll call

%1</source>
        <translation>Number of not roll call

%1</translation>
    </message>
    <message>
        <source>Roll call rate

%1%</source>
        <translation>Roll call rate

%1%</translation>
    </message>
    <message>
        <source>Set conference subtitles failure! %1(Error code %2)</source>
        <translation>Set conference subtitles failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Conference subtitles setting</source>
        <translation>Conference subtitles setting</translation>
    </message>
    <message>
        <source>Subtitle content:</source>
        <translation>Subtitle content:</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparency:</translation>
    </message>
    <message>
        <source>Backgroud</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>Enter from the right</source>
        <translation>Enter from the right</translation>
    </message>
    <message>
        <source>Slow: %1</source>
        <translation>Slow %1</translation>
    </message>
    <message>
        <source>Fast: %1</source>
        <translation>Fast %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fill color</source>
        <translation>Fill color</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>Single arrow</source>
        <translation>Single arrow</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>Double arrow</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Round rectangle</source>
        <translation>Round rectangle</translation>
    </message>
    <message>
        <source>Rhombus</source>
        <translation>Rhombus</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>To the top</translation>
    </message>
    <message>
        <source>Upward</source>
        <translation>One step up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>One step down</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>To the bottom</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>Line color</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>Line style</source>
        <translation>Line style</translation>
    </message>
    <message>
        <source>Fill style</source>
        <translation>Fill style</translation>
    </message>
    <message>
        <source>Text style</source>
        <translation>Text style</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Attribute dialog box pops up when you create a new whiteboard</source>
        <translation>Attribute dialog box pops up when you create a new whiteboard</translation>
    </message>
    <message>
        <source>Prompt confirmation when closing whiteboard</source>
        <translation>Prompt confirmation when closing whiteboard</translation>
    </message>
    <message>
        <source>Minimize the main window for screen capture</source>
        <translation>Minimize the main window for screen capture</translation>
    </message>
    <message>
        <source>Refuse scale synchronization</source>
        <translation>Refuse scale synchronization</translation>
    </message>
    <message>
        <source>HandTool</source>
        <translation>Hand tool</translation>
    </message>
    <message>
        <source>Selector</source>
        <translation>Selector</translation>
    </message>
    <message>
        <source>Fluorescent pen</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>Graphical</source>
        <translation>Shapes</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Insert picture</source>
        <translation>Insert picture</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Clear current page</source>
        <translation>Clear current page</translation>
    </message>
    <message>
        <source>Bitmap file(*.bmp);;Jpg file(*.jpg;*.jpeg);;Png file(*.png);;Image file(*.bmp;*.jpg;*.jpeg;*.png)</source>
        <translation>Bitmap file(*.bmp);;JPEG file(*.jpg;*.jpeg);;PNG file(*.png);;Image file(*.bmp;*.jpg;*.jpeg;*.png)</translation>
    </message>
    <message>
        <source>Png file(*.png)</source>
        <translation>PNG file(*.png)</translation>
    </message>
    <message>
        <source>Insert image file failed failure!</source>
        <translation>Insert image file failed failure!</translation>
    </message>
    <message>
        <source>Screenshot failed failure!</source>
        <translation>Screenshot failed failure!</translation>
    </message>
    <message>
        <source>Drag to select, double-click or Enter to insert, Esc to cancel</source>
        <translation>Drag to select, double-click or Enter to insert, Esc to cancel</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>Abnormal</translation>
    </message>
    <message>
        <source>Monitoring information (%1)</source>
        <translation>Monitoring information (%1)</translation>
    </message>
    <message>
        <source>Basic information</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>Room id:</source>
        <translation>Room id:</translation>
    </message>
    <message>
        <source>Room token:</source>
        <translation>Room token:</translation>
    </message>
    <message>
        <source>Client type:</source>
        <translation>Client type:</translation>
    </message>
    <message>
        <source>Client os:</source>
        <translation>Client os:</translation>
    </message>
    <message>
        <source>Client version:</source>
        <translation>Client version:</translation>
    </message>
    <message>
        <source>Client netgate:</source>
        <translation>Client netgate:</translation>
    </message>
    <message>
        <source>Audio module</source>
        <translation>Audio module</translation>
    </message>
    <message>
        <source>Audio server address list:</source>
        <translation>Audio server address list:</translation>
    </message>
    <message>
        <source>Currently connected server:</source>
        <translation>Currently connected server:</translation>
    </message>
    <message>
        <source>Channel connection status:</source>
        <translation>Channel connection status:</translation>
    </message>
    <message>
        <source>Channel connection type:</source>
        <translation>Channel connection type:</translation>
    </message>
    <message>
        <source>Current device name:</source>
        <translation>Current device name:</translation>
    </message>
    <message>
        <source>Speaking state:</source>
        <translation>Speaking state:</translation>
    </message>
    <message>
        <source>Encoding type:</source>
        <translation>Encoding type:</translation>
    </message>
    <message>
        <source>Encoding delay:</source>
        <translation>Encoding delay:</translation>
    </message>
    <message>
        <source>Send state:</source>
        <translation>Send state:</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>Receive fps</source>
        <translation>Receive fps</translation>
    </message>
    <message>
        <source>Receive rate</source>
        <translation>Receive rate</translation>
    </message>
    <message>
        <source>Receive audio list:</source>
        <translation>Receive audio list:</translation>
    </message>
    <message>
        <source>Video module</source>
        <translation>Video module</translation>
    </message>
    <message>
        <source>Video server address list:</source>
        <translation>Video server address list:</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>Channel number</translation>
    </message>
    <message>
        <source>Connect state</source>
        <translation>Connect state</translation>
    </message>
    <message>
        <source>Channel type</source>
        <translation>Channel type</translation>
    </message>
    <message>
        <source>Video channel list:</source>
        <translation>Video channel list:</translation>
    </message>
    <message>
        <source>Previewed state</source>
        <translation>Previewed state</translation>
    </message>
    <message>
        <source>Encode resolution</source>
        <translation>Encode resolution</translation>
    </message>
    <message>
        <source>Encode fps</source>
        <translation>Encode fps</translation>
    </message>
    <message>
        <source>Encode quality</source>
        <translation>Encode quality</translation>
    </message>
    <message>
        <source>Send state</source>
        <translation>Send state</translation>
    </message>
    <message>
        <source>Send channel</source>
        <translation>Send channel</translation>
    </message>
    <message>
        <source>Send fps</source>
        <translation>Send fps</translation>
    </message>
    <message>
        <source>Send rate</source>
        <translation>Send rate</translation>
    </message>
    <message>
        <source>Send video list:</source>
        <translation>Send video list:</translation>
    </message>
    <message>
        <source>Receive state</source>
        <translation>Receive state</translation>
    </message>
    <message>
        <source>Receive channel</source>
        <translation>Receive channel</translation>
    </message>
    <message>
        <source>Receive video list:</source>
        <translation>Receive video list:</translation>
    </message>
    <message>
        <source>Whiteboard module</source>
        <translation>Whiteboard module</translation>
    </message>
    <message>
        <source>Whiteboard server address list:</source>
        <translation>Whiteboard server address list:</translation>
    </message>
    <message>
        <source>Screen share module</source>
        <translation>Screen share module</translation>
    </message>
    <message>
        <source>Screen share server address list:</source>
        <translation>Screen share server address list:</translation>
    </message>
    <message>
        <source>Get monitor info failed! %1(Error code %2)</source>
        <translation>Get monitor info failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Confernece client version:%1</source>
        <translation>Conference client version:%1</translation>
    </message>
    <message>
        <source>Already speak</source>
        <translation>Already speak</translation>
    </message>
    <message>
        <source>Not speaking</source>
        <translation>Not speaking</translation>
    </message>
    <message>
        <source>Sending     Fps: %1     Rate: %2kbps</source>
        <translation>Sending     Fps: %1     Rate: %2kbps</translation>
    </message>
    <message>
        <source>Unsent</source>
        <translation>Unsent</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Previewed</source>
        <translation>Previewed</translation>
    </message>
    <message>
        <source>No previewed</source>
        <translation>No previewed</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>Receiving</translation>
    </message>
    <message>
        <source>Not received</source>
        <translation>Not received</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>n/a</translation>
    </message>
    <message>
        <source>Swith server</source>
        <translation>Switch server</translation>
    </message>
    <message>
        <source>Choose another server of the list to switch to</source>
        <translation>Choose another server of the list to switch to</translation>
    </message>
    <message>
        <source>The chosen server is the one in use</source>
        <translation>The chosen server is the one in use</translation>
    </message>
    <message>
        <source>Switch to the chosen server</source>
        <translation>Switch to the chosen server</translation>
    </message>
    <message>
        <source>Audio server list</source>
        <translation>Audio server list</translation>
    </message>
    <message>
        <source>Video server list</source>
        <translation>Video server list</translation>
    </message>
    <message>
        <source>Whiteboard server list</source>
        <translation>Whiteboard server list</translation>
    </message>
    <message>
        <source>Screen share server list</source>
        <translation>Screen share server list</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>Server name</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Server delay</source>
        <translation>Server delay</translation>
    </message>
    <message>
        <source>Packet loss rate</source>
        <translation>Packet loss rate</translation>
    </message>
    <message>
        <source>Domain name</source>
        <translation>Domain name</translation>
    </message>
    <message>
        <source>Online number</source>
        <translation>Online number</translation>
    </message>
    <message>
        <source>Maximum limit</source>
        <translation>Maximum limit</translation>
    </message>
    <message>
        <source>At least one live type needs to be selected.</source>
        <translation>At least one live type needs to be selected.</translation>
    </message>
    <message>
        <source>Live address cannot be empty.</source>
        <translation>Live address cannot be empty.</translation>
    </message>
    <message>
        <source>Live setting</source>
        <translation>Live setting</translation>
    </message>
    <message>
        <source>Recording setting</source>
        <translation>Recording setting</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>At least one recording type needs to be selected.</source>
        <translation>At least one recording type needs to be selected.</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens:</source>
        <translation>Please select users who need to mix screens:</translation>
    </message>
    <message>
        <source>Please select users who need to mix screens!</source>
        <translation>Please select users who need to mix screens!</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording:</source>
        <translation>Please select the user who needs single point recording:</translation>
    </message>
    <message>
        <source>Please select the user who needs single point recording!</source>
        <translation>Please select the user who needs single point recording!</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording:</source>
        <translation>Please select the user who needs module recording:</translation>
    </message>
    <message>
        <source>Please select the user who needs module recording!</source>
        <translation>Please select the user who needs module recording!</translation>
    </message>
    <message>
        <source>Select user</source>
        <translation>Select user</translation>
    </message>
    <message>
        <source>The administrator has turned on your screen sharing.</source>
        <translation>The administrator has turned on your screen sharing.</translation>
    </message>
    <message>
        <source>Start_task</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pause_task</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Remove_task</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Open_task</source>
        <translation>Open</translation>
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
        <translation>Not enough window display screen sharing!</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Media file(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;Audio file(*.mp3;*.wma);;Video file(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;All file(*)</source>
        <translation>Media file(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;Audio file(*.mp3;*.wma);;Video file(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;All file(*)</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>Open files</translation>
    </message>
    <message>
        <source>Open url</source>
        <translation>Open url</translation>
    </message>
    <message>
        <source>Please input url</source>
        <translation>Please input url</translation>
    </message>
    <message>
        <source>Support rtmp rtp rtsp http mms and other network protocols.
Separate multiple connections with semicolons(;)</source>
        <translation>Support rtmp rtp rtsp http mms and other network protocols.
Separate multiple connections with semicolons(;)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Playback quality</source>
        <translation>Playback quality</translation>
    </message>
    <message>
        <source>Invalid playback path!</source>
        <translation>Invalid playback path!</translation>
    </message>
    <message>
        <source>Apply start media play failure! %1(Error code %2)</source>
        <translation>Apply start media play failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Open media play failure! %1(Error code %2)</source>
        <translation>Open media play failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Play media failure! %1(Error code %2)</source>
        <translation>Play media failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Jump play failed failure! %1(Error code %2)</source>
        <translation>Jump play failed failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change media play remote resolution failure! %1(Error code %2)</source>
        <translation>Change media play remote resolution failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Change media play remote quality failure! %1(Error code %2)</source>
        <translation>Change media play remote quality failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Pause media failure! %1(Error code %2)</source>
        <translation>Pause media failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Start media play failure! %1(Error code %2)</source>
        <translation>Start media play failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Single play</source>
        <translation>Single play</translation>
    </message>
    <message>
        <source>Single cycle</source>
        <translation>Single cycle</translation>
    </message>
    <message>
        <source>Order play</source>
        <translation>Order play</translation>
    </message>
    <message>
        <source>List loop</source>
        <translation>List loop</translation>
    </message>
    <message>
        <source>Random play</source>
        <translation>Random play</translation>
    </message>
    <message>
        <source>Ordinary picture quality</source>
        <translation>Ordinary picture quality</translation>
    </message>
    <message>
        <source>Clear picture quality</source>
        <translation>Clear picture quality</translation>
    </message>
    <message>
        <source>Original picture quality</source>
        <translation>Original picture quality</translation>
    </message>
    <message>
        <source>Network speed priority</source>
        <translation>Network speed priority</translation>
    </message>
    <message>
        <source>Image quality priority</source>
        <translation>Image quality priority</translation>
    </message>
    <message>
        <source>Not enough playback window!</source>
        <translation>Not enough playback window!</translation>
    </message>
    <message>
        <source>Audio device setting</source>
        <translation>Audio device setting</translation>
    </message>
    <message>
        <source>Audio remote setting failed! %1(Error code %2)</source>
        <translation>Audio remote setting failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Get remote setting failed! %1(Error code %2)</source>
        <translation>Get remote setting failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Remote setting (%1)</source>
        <translation>Remote setting (%1)</translation>
    </message>
    <message>
        <source>Waiting for the participant&apos;s settings...</source>
        <translation>Waiting for the participant&apos;s settings...</translation>
    </message>
    <message>
        <source>The participant&apos;s client did not answer; its settings cannot be shown.</source>
        <translation>The participant&apos;s client did not answer; its settings cannot be shown.</translation>
    </message>
    <message>
        <source>Video device:</source>
        <translation>Video device:</translation>
    </message>
    <message>
        <source>Low bandwidth processing:</source>
        <translation>Low bandwidth processing:</translation>
    </message>
    <message>
        <source>Video remote setting failed! %1(Error code %2)</source>
        <translation>Video remote setting failed! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Available when &quot;%1&quot; is chosen</source>
        <translation>Available when &quot;%1&quot; is chosen</translation>
    </message>
    <message>
        <source>Screen recording failed!</source>
        <translation>Screen recording failed!</translation>
    </message>
    <message>
        <source>Mix recording failed!</source>
        <translation>Mix recording failed!</translation>
    </message>
    <message>
        <source>Screen live failed!</source>
        <translation>Screen live failed!</translation>
    </message>
    <message>
        <source>Mix live failed!</source>
        <translation>Mix live failed!</translation>
    </message>
    <message>
        <source> Open file error!</source>
        <translation> Open file error!</translation>
    </message>
    <message>
        <source> Rtmp timeout!</source>
        <translation> Rtmp timeout!</translation>
    </message>
    <message>
        <source> Permanent error!</source>
        <translation> Permanent error!</translation>
    </message>
    <message>
        <source> Unknown error!</source>
        <translation> Unknown error!</translation>
    </message>
    <message>
        <source>Screen share (%1)</source>
        <translation>Screen share (%1)</translation>
    </message>
    <message>
        <source>At present, the conference room is sharing the screen. Click the &apos;screen sharing&apos; button to view it.</source>
        <translation>At present, the conference room is sharing the screen. Click the &apos;screen sharing&apos; button to view it.</translation>
    </message>
    <message>
        <source>All file(*)</source>
        <translation>All file(*)</translation>
    </message>
    <message>
        <source>Share file setting</source>
        <translation>Share file setting</translation>
    </message>
    <message>
        <source>Share with everyone</source>
        <translation>Share with everyone</translation>
    </message>
    <message>
        <source>Share with someone</source>
        <translation>Share with someone</translation>
    </message>
    <message>
        <source>Select invert</source>
        <translation>Select invert</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Cannot upload empty file!</source>
        <translation>Cannot upload empty file!</translation>
    </message>
    <message>
        <source>Please select file to share!</source>
        <translation>Please select file to share!</translation>
    </message>
    <message>
        <source>Please select users to share!</source>
        <translation>Please select users to share!</translation>
    </message>
    <message>
        <source>Modify file share receiver failure! %1(Error code %2)</source>
        <translation>Modify file share receiver failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Select controller</source>
        <translation>Select controller</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Authorize</translation>
    </message>
    <message>
        <source>Please select a controller!</source>
        <translation>Please select a controller!</translation>
    </message>
    <message>
        <source>Authorization control failure! %1(Error code %2)</source>
        <translation>Authorization control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Save notepads failure!</source>
        <translation>Save notepads failure!</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard successful!</source>
        <translation>Send notepads to whiteboard successful!</translation>
    </message>
    <message>
        <source>Send notepads to whiteboard failure!</source>
        <translation>Send notepads to whiteboard failure!</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Stop share</source>
        <translation>Stop share</translation>
    </message>
    <message>
        <source>Exit_fullscreen_view</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <source>Exit fullscreen view</source>
        <translation>Exit fullscreen view</translation>
    </message>
    <message>
        <source>Fullscreen_view</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>You have no data operation rights. The system has stopped your desktop sharing.</source>
        <translation>You have no data operation rights. The system has stopped your desktop sharing.</translation>
    </message>
    <message>
        <source>Screen acquisition error!</source>
        <translation>Screen acquisition error!</translation>
    </message>
    <message>
        <source>%1 asked to control your desktop. Do you agree?</source>
        <translation>%1 asked to control your desktop. Do you agree?</translation>
    </message>
    <message>
        <source>Allow remote control failure! %1(Error code %2)</source>
        <translation>Allow remote control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Reject remote control failure! %1(Error code %2)</source>
        <translation>Reject remote control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>Apply remote control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>%1 stops remote control!</source>
        <translation>%1 stopped remote control!</translation>
    </message>
    <message>
        <source>%1 is controlling your desktop remotely!</source>
        <translation>%1 is controlling your desktop remotely!</translation>
    </message>
    <message>
        <source>%1 agrees to your request for control!</source>
        <translation>%1 agrees to your request for control!</translation>
    </message>
    <message>
        <source>%1 reject to your request for control!</source>
        <translation>%1 rejected your request for control!</translation>
    </message>
    <message>
        <source>Take back remote control failure! %1(Error code %2)</source>
        <translation>Take back remote control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>%1 took back your control!</source>
        <translation>%1 took back your control!</translation>
    </message>
    <message>
        <source>You have authorized %1 to control your desktop!</source>
        <translation>You have authorized %1 to control your desktop!</translation>
    </message>
    <message>
        <source>%1 gives you control!</source>
        <translation>%1 gives you control!</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>Initializing</translation>
    </message>
    <message>
        <source>Stop uploading</source>
        <translation>Stop uploading</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Uploading</translation>
    </message>
    <message>
        <source>Upload completed</source>
        <translation>Upload completed</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>Stop downloading</source>
        <translation>Stop downloading</translation>
    </message>
    <message>
        <source>Verify file</source>
        <translation>Verify file</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>Download completed</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>The file already exists.</source>
        <translation>The file already exists.</translation>
    </message>
    <message>
        <source>Add upload task failure! %1(Error code %2)</source>
        <translation>Add upload task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply add upload task failure! %1(Error code %2)</source>
        <translation>Apply add upload task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Start upload file task failure! %1(Error code %2)</source>
        <translation>Start upload file task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Start download file task failure! %1(Error code %2)</source>
        <translation>Start download file task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Pause upload file task failure! %1(Error code %2)</source>
        <translation>Pause upload file task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Pause download file task failure! %1(Error code %2)</source>
        <translation>Pause download file task failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Apply download file failure! %1(Error code %2)</source>
        <translation>Apply download file failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Download task already exists.</source>
        <translation>Download task already exists.</translation>
    </message>
    <message>
        <source>Download file failure! %1(Error code %2)</source>
        <translation>Download file failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Get upload file list failure! %1(Error code %2)</source>
        <translation>Get upload file list failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Get upload file info failure! %1(Error code %2)</source>
        <translation>Get upload file info failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Not uploaded</source>
        <translation>Not uploaded</translation>
    </message>
    <message>
        <source>Pause upload</source>
        <translation>Pause upload</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Share time</source>
        <translation>Share time</translation>
    </message>
    <message>
        <source>Sharer</source>
        <translation>Sharer</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to record!</source>
        <translation>The current conference room is playing back, unable to record!</translation>
    </message>
    <message>
        <source>Conference recording is not allowed in the current conference room.</source>
        <translation>Conference recording is not allowed in the current conference room.</translation>
    </message>
    <message>
        <source>Mix recording failure! %1(Error code %2)</source>
        <translation>Mix recording failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Screen recording failure! %1(Error code %2)</source>
        <translation>Screen recording failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>The current conference room is playing back, unable to live!</source>
        <translation>The current conference room is playing back, unable to live!</translation>
    </message>
    <message>
        <source>Conference live is not allowed in the current conference room.</source>
        <translation>Conference live is not allowed in the current conference room.</translation>
    </message>
    <message>
        <source>Mix live failure! %1(Error code %2)</source>
        <translation>Mix live failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Screen live failure! %1(Error code %2)</source>
        <translation>Screen live failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>All start</source>
        <translation>All start</translation>
    </message>
    <message>
        <source>All pause</source>
        <translation>All pause</translation>
    </message>
    <message>
        <source>Cleanup completed</source>
        <translation>Cleanup completed</translation>
    </message>
    <message>
        <source>No votes yet</source>
        <translation>No votes yet</translation>
    </message>
    <message>
        <source>Result published</source>
        <translation>Result published</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>Without its own interface the screen recording shows only what lies behind the program's windows: where they fill the screen it is black.</source>
        <translation>Without its own interface the screen recording shows only what lies behind the program's windows: where they fill the screen it is black.</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>No program on this desktop opens it. It is in the folder %1</source>
        <translation>No program on this desktop opens it. It is in the folder %1</translation>
    </message>
    <message>
        <source>The file is still being uploaded. Download it again once its upload is complete.</source>
        <translation>The file is still being uploaded. Download it again once its upload is complete.</translation>
    </message>
    <message>
        <source>The downloaded file could not be given its name. It is kept as %1</source>
        <translation>The downloaded file could not be given its name. It is kept as %1</translation>
    </message>
</context>
<context>
    <name>SSControlMenu</name>
    <message>
        <source>Authorize others to control</source>
        <translation>Authorize others to control</translation>
    </message>
    <message>
        <source>Stop other people&apos;s control</source>
        <translation>Stop other people&apos;s control</translation>
    </message>
    <message>
        <source>Receive control request automatically</source>
        <translation>Receive control request automatically</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>Stop remote control failure! %1(Error code %2)</translation>
    </message>
</context>
<context>
    <name>SSMoreButton</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>Text message</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>Stop record</translation>
    </message>
    <message>
        <source>Share computer sound</source>
        <translation>Share computer sound</translation>
    </message>
    <message>
        <source>Forbid sharing own program interface</source>
        <translation>Forbid sharing own program interface</translation>
    </message>
    <message>
        <source>Conference monitoring</source>
        <translation>Conference monitoring</translation>
    </message>
    <message>
        <source>Switch server</source>
        <translation>Switch server</translation>
    </message>
    <message>
        <source>More function</source>
        <translation>More function</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>System setting</translation>
    </message>
    <message>
        <source>Exit conference</source>
        <translation>Exit conference</translation>
    </message>
    <message>
        <source>Save notes</source>
        <translation>Save notes</translation>
    </message>
    <message>
        <source>Send notes to whiteboard</source>
        <translation>Send notes to whiteboard</translation>
    </message>
</context>
<context>
    <name>SSOptionButton</name>
    <message>
        <source>Fill to window</source>
        <translation>Fill to window</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Apply remote control failure! %1(Error code %2)</source>
        <translation>Apply remote control failure! %1(Error code %2)</translation>
    </message>
    <message>
        <source>Stop remote control failure! %1(Error code %2)</source>
        <translation>Stop remote control failure! %1(Error code %2)</translation>
    </message>
</context>
<context>
    <name>WBViewsHomePageWindow</name>
    <message>
        <source>New document</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Open document</source>
        <translation>Open document</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
</context>
<context>
    <name>WBViewsOptionsToolbar</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>NoBrush</source>
        <translation>NoBrush</translation>
    </message>
    <message>
        <source>SolidPattern</source>
        <translation>SolidPattern</translation>
    </message>
    <message>
        <source>Dense1Pattern</source>
        <translation>Dense1Pattern</translation>
    </message>
    <message>
        <source>Dense2Pattern</source>
        <translation>Dense2Pattern</translation>
    </message>
    <message>
        <source>Dense3Pattern</source>
        <translation>Dense3Pattern</translation>
    </message>
    <message>
        <source>Dense4Pattern</source>
        <translation>Dense4Pattern</translation>
    </message>
    <message>
        <source>Dense5Pattern</source>
        <translation>Dense5Pattern</translation>
    </message>
    <message>
        <source>Dense6Pattern</source>
        <translation>Dense6Pattern</translation>
    </message>
    <message>
        <source>Dense7Pattern</source>
        <translation>Dense7Pattern</translation>
    </message>
    <message>
        <source>HorPattern</source>
        <translation>HorPattern</translation>
    </message>
    <message>
        <source>VerPattern</source>
        <translation>VerPattern</translation>
    </message>
    <message>
        <source>CrossPattern</source>
        <translation>CrossPattern</translation>
    </message>
    <message>
        <source>BDiagPattern</source>
        <translation>BDiagPattern</translation>
    </message>
    <message>
        <source>FDiagPattern</source>
        <translation>FDiagPattern</translation>
    </message>
    <message>
        <source>DiagCrossPattern</source>
        <translation>DiagCrossPattern</translation>
    </message>
    <message>
        <source>NoPen</source>
        <translation>NoPen</translation>
    </message>
    <message>
        <source>SolidLine</source>
        <translation>SolidLine</translation>
    </message>
    <message>
        <source>DashLine</source>
        <translation>DashLine</translation>
    </message>
    <message>
        <source>DotLine</source>
        <translation>DotLine</translation>
    </message>
    <message>
        <source>DashDotLine</source>
        <translation>DashDotLine</translation>
    </message>
    <message>
        <source>DashDotDotLine</source>
        <translation>DashDotDotLine</translation>
    </message>
    <message>
        <source>NoArrow</source>
        <translation>NoArrow</translation>
    </message>
    <message>
        <source>SingleArrow</source>
        <translation>SingleArrow</translation>
    </message>
    <message>
        <source>DoubleArrow</source>
        <translation>DoubleArrow</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
</context>
<context>
    <name>WBViewsTabBar</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
