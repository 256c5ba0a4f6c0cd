<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ApplicationsView</name>
    <message numerus="yes">
        <source>%n app(s)</source>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileToolCleaning</name>
    <message numerus="yes">
        <source>They are still in the Trash.</source>
        <translation>
            <numerusform>It is still in the Trash.</numerusform>
            <numerusform>They are still in the Trash.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — the disk is full.</source>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the disk is full.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the disk is full.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — the volume is read-only.</source>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the volume is read-only.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the volume is read-only.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — permission to write there was denied.</source>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — permission to write there was denied.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — permission to write there was denied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — the move failed.</source>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the move failed.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the move failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the disk is full.</source>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the disk is full.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the disk is full.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the volume is read-only.</source>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the volume is read-only.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the volume is read-only.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — permission to write there was denied.</source>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — permission to write there was denied.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — permission to write there was denied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the move failed.</source>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the move failed.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the move failed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemRow</name>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n year</numerusform>
            <numerusform>in %n years</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n month</numerusform>
            <numerusform>in %n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n week</numerusform>
            <numerusform>in %n weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n hour</numerusform>
            <numerusform>in %n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n minute</numerusform>
            <numerusform>in %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>%n second ago</numerusform>
            <numerusform>%n seconds ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>in %n second</numerusform>
            <numerusform>in %n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MacHealthView</name>
    <message numerus="yes">
        <source>%n items need your attention.</source>
        <translation>
            <numerusform>%n item needs your attention.</numerusform>
            <numerusform>%n items need your attention.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>login item(s)</source>
        <extracomment>Under the number of programs that start at login.</extracomment>
        <translation>
            <numerusform>login item</numerusform>
            <numerusform>login items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MalwareScannerView</name>
    <message numerus="yes">
        <source>Quarantine %n item(s)?</source>
        <translation>
            <numerusform>Quarantine %n item?</numerusform>
            <numerusform>Quarantine %n items?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) detected</source>
        <translation>
            <numerusform>%n item detected</numerusform>
            <numerusform>%n items detected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) selected</source>
        <translation>
            <numerusform>%n item selected</numerusform>
            <numerusform>%n items selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Quarantined %n item(s)</source>
        <translation>
            <numerusform>Quarantined %n item</numerusform>
            <numerusform>Quarantined %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrivacyCleanerView</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n item to the Trash?</numerusform>
            <numerusform>Move %n items to the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) selected</source>
        <translation>
            <numerusform>%n item selected</numerusform>
            <numerusform>%n items selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) in Trash</source>
        <translation>
            <numerusform>%n item in Trash</numerusform>
            <numerusform>%n items in Trash</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SmartScanExploreSection</name>
    <message numerus="yes">
        <source>%n large file(s) found</source>
        <translation>
            <numerusform>%n large file found</numerusform>
            <numerusform>%n large files found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) flagged</source>
        <translation>
            <numerusform>%n item flagged</numerusform>
            <numerusform>%n items flagged</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SmartScanView</name>
    <message numerus="yes">
        <source>Freed %1 · %n item(s) moved to the Trash</source>
        <translation>
            <numerusform>Freed %1 · %n item moved to the Trash</numerusform>
            <numerusform>Freed %1 · %n items moved to the Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found · %n item(s)</source>
        <translation>
            <numerusform>%1 found · %n item</numerusform>
            <numerusform>%1 found · %n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n item to the Trash?</numerusform>
            <numerusform>Move %n items to the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) in Trash</source>
        <translation>
            <numerusform>%n item in Trash</numerusform>
            <numerusform>%n items in Trash</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SpaceLensView</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n item to the Trash?</numerusform>
            <numerusform>Move %n items to the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Measuring… %1 of %n items</source>
        <translation>
            <numerusform>Measuring… %1 of %n items</numerusform>
            <numerusform>Measuring… %1 of %n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n selected across this scan</source>
        <translation>
            <numerusform>%n selected across this scan</numerusform>
            <numerusform>%n selected across this scan</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) in Trash</source>
        <translation>
            <numerusform>%n item in Trash</numerusform>
            <numerusform>%n items in Trash</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n item to the Trash?</numerusform>
            <numerusform>Move %n items to the Trash?</numerusform>
        </translation>
    </message>
</context>
</TS>
