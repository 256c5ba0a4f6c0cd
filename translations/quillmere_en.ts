<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AgePicker</name>
    <message numerus="yes">
        <source>%n month(s)</source>
        <extracomment>A choice of the &quot;Older than&quot; list.</extracomment>
        <translation>
            <numerusform>%n month</numerusform>
            <numerusform>%n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year(s)</source>
        <extracomment>A choice of the &quot;Older than&quot; list.</extracomment>
        <translation>
            <numerusform>%n year</numerusform>
            <numerusform>%n years</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CategoryCardView</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DuplicateGroupCard</name>
    <message numerus="yes">
        <source>%n copies · %1 each</source>
        <extracomment>A group of identical files: how many copies, then %1, the size of one copy, as &quot;1.5 MB&quot;.</extracomment>
        <translation>
            <numerusform>%n copy · %1 each</numerusform>
            <numerusform>%n copies · %1 each</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DuplicatesView</name>
    <message numerus="yes">
        <source>Move %n duplicate(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n duplicate to the Trash?</numerusform>
            <numerusform>Move %n duplicates to the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate set(s) · %1 reclaimable</source>
        <extracomment>%1 is the space removing the extra copies frees, as &quot;3 MB&quot;.</extracomment>
        <translation>
            <numerusform>%n duplicate set · %1 reclaimable</numerusform>
            <numerusform>%n duplicate sets · %1 reclaimable</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) selected</source>
        <translation>
            <numerusform>%n duplicate selected</numerusform>
            <numerusform>%n duplicates selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation>
            <numerusform>%n file in Trash</numerusform>
            <numerusform>%n files in Trash</numerusform>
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
    <name>LargeFilesView</name>
    <message numerus="yes">
        <source>Move %n file(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n file to the Trash?</numerusform>
            <numerusform>Move %n files to the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files checked</source>
        <extracomment>%1 is how many files the search has looked at so far, as &quot;1,234&quot;; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>%1 files checked</numerusform>
            <numerusform>%1 files checked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) selected</source>
        <translation>
            <numerusform>%n file selected</numerusform>
            <numerusform>%n files selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation>
            <numerusform>%n file in Trash</numerusform>
            <numerusform>%n files in Trash</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UninstallSheet</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation>
            <numerusform>Move %n item to the Trash?</numerusform>
            <numerusform>Move %n items to the Trash?</numerusform>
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
