<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
