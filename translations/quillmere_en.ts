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
    <name>CleanFailureNote</name>
    <message numerus="yes">
        <source>%n item(s) couldn't be moved to the Trash automatically: %1. It lives in a protected location.</source>
        <extracomment>%1 is the name of the first item that could not be moved.</extracomment>
        <translation>
            <numerusform>%n item couldn't be moved to the Trash automatically: %1. It lives in a protected location.</numerusform>
            <numerusform>%n items couldn't be moved to the Trash automatically: %1. It lives in a protected location.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn't be moved to the Trash.
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation>
            <numerusform>%n item couldn't be moved to the Trash.
%1</numerusform>
            <numerusform>%n items couldn't be moved to the Trash.
%1</numerusform>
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
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the disk is full.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the disk is full.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — the volume is read-only.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the volume is read-only.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the volume is read-only.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — permission to write there was denied.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — permission to write there was denied.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — permission to write there was denied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — the move failed.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — the move failed.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — the move failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the disk is full.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the disk is full.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the disk is full.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the volume is read-only.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the volume is read-only.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the volume is read-only.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — permission to write there was denied.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — permission to write there was denied.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — permission to write there was denied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — the move failed.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — the move failed.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — the move failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) couldn't be moved to the Trash.
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation>
            <numerusform>%n file couldn't be moved to the Trash.
%1</numerusform>
            <numerusform>%n files couldn't be moved to the Trash.
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn't be moved to the Trash:
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation>
            <numerusform>%n item couldn't be moved to the Trash:
%1</numerusform>
            <numerusform>%n items couldn't be moved to the Trash:
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be restored from the Trash — it may have been permanently deleted.</source>
        <extracomment>%1 of the %n files moved to the Trash are no longer there.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be restored from the Trash — it may have been permanently deleted.</numerusform>
            <numerusform>%1 of %n files couldn't be restored from the Trash — it may have been permanently deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be restored from the Trash — it may have been permanently deleted.</source>
        <extracomment>%1 of the %n items moved to the Trash are no longer there.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be restored from the Trash — it may have been permanently deleted.</numerusform>
            <numerusform>%1 of %n items couldn't be restored from the Trash — it may have been permanently deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — a folder on the way has changed.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — a folder on the way has changed.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — a folder on the way has changed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn't be put back — a file this undo put back is in the way.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n file couldn't be put back — a file this undo put back is in the way.</numerusform>
            <numerusform>%1 of %n files couldn't be put back — a file this undo put back is in the way.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — a folder on the way has changed.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — a folder on the way has changed.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — a folder on the way has changed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn't be put back — an item this undo put back is in the way.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation>
            <numerusform>%1 of %n item couldn't be put back — an item this undo put back is in the way.</numerusform>
            <numerusform>%1 of %n items couldn't be put back — an item this undo put back is in the way.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Formatting</name>
    <message numerus="yes">
        <source>%Ln byte(s)</source>
        <extracomment>A size under a kilobyte, counted in bytes; %Ln is the count in the reader's locale.</extracomment>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>byte(s)</source>
        <extracomment>The unit of a size under a kilobyte alone, drawn apart from its figure (the scan ring's &quot;bytes found&quot;); the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>byte</numerusform>
            <numerusform>bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HealthAssessment</name>
    <message numerus="yes">
        <source>%n item(s) launch at login, slowing every startup. Trim the ones you don't need.</source>
        <translation>
            <numerusform>%n item launches at login, slowing every startup. Trim it if you don't need it.</numerusform>
            <numerusform>%n items launch at login, slowing every startup. Trim the ones you don't need.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) launch at login. Review them to speed up boot.</source>
        <translation>
            <numerusform>%n item launches at login. Review it to speed up boot.</numerusform>
            <numerusform>%n items launch at login. Review them to speed up boot.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your computer has been up %n day(s). A restart clears caches and frees memory.</source>
        <translation>
            <numerusform>Your computer has been up %n day. A restart clears caches and frees memory.</numerusform>
            <numerusform>Your computer has been up %n days. A restart clears caches and frees memory.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Up %n day(s). Restarting weekly keeps your system at its best.</source>
        <translation>
            <numerusform>Up %n day. Restarting weekly keeps your system at its best.</numerusform>
            <numerusform>Up %n days. Restarting weekly keeps your system at its best.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Review %n detected item(s)</source>
        <translation>
            <numerusform>Review %n detected item</numerusform>
            <numerusform>Review %n detected items</numerusform>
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
    <name>JunkCategoryMaps</name>
    <message numerus="yes">
        <source>%1 of %n item(s) selected</source>
        <extracomment>%1 of the category's %n items are selected.</extracomment>
        <translation>
            <numerusform>%1 of %n item selected</numerusform>
            <numerusform>%1 of %n items selected</numerusform>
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
        <source>%1 login item(s)</source>
        <extracomment>The Startup tile's count, one sentence: %1 is how many programs start at login, drawn large on a line of its own; the count chooses the plural form. Words before %1 are drawn small above the figure, words after it under the tile's title.</extracomment>
        <translation>
            <numerusform>%1 login item</numerusform>
            <numerusform>%1 login items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MalwareScanner</name>
    <message numerus="yes">
        <source>Content scan (capped at %n file(s) — some persistence-relevant files may not have been checked)</source>
        <translation>
            <numerusform>Content scan (capped at %n file — some persistence-relevant files may not have been checked)</numerusform>
            <numerusform>Content scan (capped at %n files — some persistence-relevant files may not have been checked)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) over %1 pattern-scanned but not full-file hashed</source>
        <extracomment>%1 is the size above which a file is not hashed whole (&quot;100 MB&quot;).</extracomment>
        <translation>
            <numerusform>%n file over %1 pattern-scanned but not full-file hashed</numerusform>
            <numerusform>%n files over %1 pattern-scanned but not full-file hashed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) couldn't be read for content scanning</source>
        <translation>
            <numerusform>%n file couldn't be read for content scanning</numerusform>
            <numerusform>%n files couldn't be read for content scanning</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Application Support subfolder(s) couldn't be read for content scanning</source>
        <translation>
            <numerusform>%n Application Support subfolder couldn't be read for content scanning</numerusform>
            <numerusform>%n Application Support subfolders couldn't be read for content scanning</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <extracomment>What only the administrator could read: a number of files.</extracomment>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Application Support subfolder(s)</source>
        <extracomment>What only the administrator could read: a number of folders where applications keep data.</extracomment>
        <translation>
            <numerusform>%n Application Support subfolder</numerusform>
            <numerusform>%n Application Support subfolders</numerusform>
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
        <source>Quarantined %n item(s)</source>
        <translation>
            <numerusform>Quarantined %n item</numerusform>
            <numerusform>Quarantined %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <extracomment>How many items a junk category holds.</extracomment>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many applications were uninstalled.</extracomment>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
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
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation>
            <numerusform>%n file in Trash</numerusform>
            <numerusform>%n files in Trash</numerusform>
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
        <extracomment>%1 is the space freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>Freed %1 · %n item moved to the Trash</numerusform>
            <numerusform>Freed %1 · %n items moved to the Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found · %n item(s)</source>
        <extracomment>%1 is the size of everything found, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>%1 found · %n item</numerusform>
            <numerusform>%1 found · %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SpaceLensView</name>
    <message numerus="yes">
        <source>Measuring… %1 of %n items</source>
        <extracomment>%1 is how many of the %n items are measured so far.</extracomment>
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
</context>
<context>
    <name>UninstallFailureNote</name>
    <message numerus="yes">
        <source>“%1” was removed, but %n item(s) couldn’t be trashed:
%2</source>
        <extracomment>%1 is the application's name; %2 why the first of its leftovers could not be moved.</extracomment>
        <translation>
            <numerusform>“%1” was removed, but %n item couldn’t be trashed:
%2</numerusform>
            <numerusform>“%1” was removed, but %n items couldn’t be trashed:
%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>“%1” was removed, but %n item(s) couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</source>
        <extracomment>%1 is the application's name; %2 the name of a leftover in a protected folder.</extracomment>
        <translation>
            <numerusform>“%1” was removed, but %n item couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</numerusform>
            <numerusform>“%1” was removed, but %n items couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some leftovers of “%1” couldn't be moved to the Trash. %n item(s) couldn’t be trashed:
%2</source>
        <extracomment>%1 is the application's name; %2 why the first of its leftovers could not be moved.</extracomment>
        <translation>
            <numerusform>Some leftovers of “%1” couldn't be moved to the Trash. %n item couldn’t be trashed:
%2</numerusform>
            <numerusform>Some leftovers of “%1” couldn't be moved to the Trash. %n items couldn’t be trashed:
%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some leftovers of “%1” couldn't be moved to the Trash. %n item(s) couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</source>
        <extracomment>%1 is the application's name; %2 the name of a leftover in a protected folder.</extracomment>
        <translation>
            <numerusform>Some leftovers of “%1” couldn't be moved to the Trash. %n item couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</numerusform>
            <numerusform>Some leftovers of “%1” couldn't be moved to the Trash. %n items couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Freed %1 — %n item(s) in Trash</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>Freed %1 — %n item in Trash</numerusform>
            <numerusform>Freed %1 — %n items in Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) · %1 — frees space permanently</source>
        <extracomment>%1 is the size of what the Trash holds, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>%n item · %1 — frees space permanently</numerusform>
            <numerusform>%n items · %1 — frees space permanently</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Permanently delete %n item(s) in the Trash?</source>
        <translation>
            <numerusform>Permanently delete %n item in the Trash?</numerusform>
            <numerusform>Permanently delete %n items in the Trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Emptied %n item(s) (%1); %2 couldn't be removed</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;; %2 how many items stayed.</extracomment>
        <translation>
            <numerusform>Emptied %n item (%1); %2 couldn't be removed</numerusform>
            <numerusform>Emptied %n items (%1); %2 couldn't be removed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) · %1 — frees space permanently. Some trash folders on other disks couldn't be read.</source>
        <extracomment>%1 is the size of what the readable trash folders hold, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>%n item · %1 — frees space permanently. Some trash folders on other disks couldn't be read.</numerusform>
            <numerusform>%n items · %1 — frees space permanently. Some trash folders on other disks couldn't be read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::CloudCleanupViewModel</name>
    <message numerus="yes">
        <source>%1 downloaded locally · %2 of %n item(s) on this computer</source>
        <extracomment>%1 is a size such as &quot;1.2 GB&quot;; %2 how many of the %n items have local copies.</extracomment>
        <translation>
            <numerusform>%1 downloaded locally · %2 of %n item on this computer</numerusform>
            <numerusform>%1 downloaded locally · %2 of %n items on this computer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Free %n item(s) locally?</source>
        <translation>
            <numerusform>Free %n item locally?</numerusform>
            <numerusform>Free %n items locally?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::FolderFirstRead</name>
    <message numerus="yes">
        <source>%n folder(s) did not answer and were left out.</source>
        <extracomment>Shown beside a scan's result (Space Lens, Large &amp; Old, Duplicates) when folders inside the chosen one, on a network share say, stopped answering during the scan; they are not in the result.</extracomment>
        <translation>
            <numerusform>%n folder did not answer and was left out.</numerusform>
            <numerusform>%n folders did not answer and were left out.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::MaintenanceRunner</name>
    <message numerus="yes">
        <source>%1 (stopped after %n second(s))</source>
        <extracomment>An action's outcome when it was stopped at its time limit: %1 is the outcome, %n the limit in seconds.</extracomment>
        <translation>
            <numerusform>%1 (stopped after %n second)</numerusform>
            <numerusform>%1 (stopped after %n seconds)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::MalwareViewModel</name>
    <message numerus="yes">
        <source>%n detected item(s) couldn't be moved to the Trash — it may be locked or need the privileged helper:
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation>
            <numerusform>%n detected item couldn't be moved to the Trash — it may be locked or need the privileged helper:
%1</numerusform>
            <numerusform>%n detected items couldn't be moved to the Trash — it may be locked or need the privileged helper:
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items changed since the scan and were skipped for safety — scan again to check them.</source>
        <translation>
            <numerusform>%n item changed since the scan and was skipped for safety — scan again to check it.</numerusform>
            <numerusform>%n items changed since the scan and were skipped for safety — scan again to check them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n detected item(s) couldn't be stopped, so they were left in place:
%1</source>
        <extracomment>%1 is the first of them with why it could not be stopped. English says &quot;it was&quot; for one: its forms are written in its catalogue.</extracomment>
        <translation>
            <numerusform>%n detected item couldn't be stopped, so it was left in place:
%1</numerusform>
            <numerusform>%n detected items couldn't be stopped, so they were left in place:
%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::PerformanceViewModel</name>
    <message numerus="yes">
        <source>“%1” couldn't be fully restored (%2 of %n item(s) couldn't be put back). It may still be disabled — check the login items list.</source>
        <extracomment>%1 is the login item's name; %2 of its %n items are no longer in the Trash.</extracomment>
        <translation>
            <numerusform>“%1” couldn't be fully restored (%2 of %n item couldn't be put back). It may still be disabled — check the login items list.</numerusform>
            <numerusform>“%1” couldn't be fully restored (%2 of %n items couldn't be put back). It may still be disabled — check the login items list.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::PrivacyViewModel</name>
    <message numerus="yes">
        <source>%n item(s) couldn't be cleared. Quit the browser if it's still open — that locks its data files.
%1</source>
        <extracomment>%1 is why the first of them could not be cleared.</extracomment>
        <translation>
            <numerusform>%n item couldn't be cleared. Quit the browser if it's still open — that locks its data files.
%1</numerusform>
            <numerusform>%n items couldn't be cleared. Quit the browser if it's still open — that locks its data files.
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn't be cleared.
%1</source>
        <extracomment>%1 is why the first of them could not be cleared.</extracomment>
        <translation>
            <numerusform>%n item couldn't be cleared.
%1</numerusform>
            <numerusform>%n items couldn't be cleared.
%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::SpaceLensViewModel</name>
    <message numerus="yes">
        <source>%1 · %n item(s) · %2 can't be measured</source>
        <extracomment>%1 is the folder's size, such as &quot;1.2 GB&quot;; %2 how many of its %n items can't be measured.</extracomment>
        <translation>
            <numerusform>%1 · %n item · %2 can't be measured</numerusform>
            <numerusform>%1 · %n items · %2 can't be measured</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n item(s)</source>
        <extracomment>%1 is the folder's size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation>
            <numerusform>%1 · %n item</numerusform>
            <numerusform>%1 · %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::SystemThreatRemoval</name>
    <message numerus="yes">
        <source>%1 was removed only in part: %n file(s) couldn't be removed (%2).</source>
        <extracomment>Some files of a system item could not be removed: %1 is the threat's name, %2 the helper's own list of what failed and why (in English); %n how many files failed.</extracomment>
        <translation>
            <numerusform>%1 was removed only in part: %n file couldn't be removed (%2).</numerusform>
            <numerusform>%1 was removed only in part: %n files couldn't be removed (%2).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Refused — %n file(s) outside the system locations Quillmere may remove from.</source>
        <extracomment>A removal the helper refused: %n of the item's files lie outside the system folders it may remove from.</extracomment>
        <translation>
            <numerusform>Refused — %n file outside the system locations Quillmere may remove from.</numerusform>
            <numerusform>Refused — %n files outside the system locations Quillmere may remove from.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Removed %n item(s). The process may still be running until it exits or the computer restarts — it won't launch again automatically.</source>
        <extracomment>After a system item's removal whose service could not be stopped; %n is how many files were removed.</extracomment>
        <translation>
            <numerusform>Removed %n item. The process may still be running until it exits or the computer restarts — it won't launch again automatically.</numerusform>
            <numerusform>Removed %n items. The process may still be running until it exits or the computer restarts — it won't launch again automatically.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Refused — %n file(s) with a name Quillmere will not act on.</source>
        <extracomment>A removal the helper refused: %n of the item's files have a name holding a control or text direction character, which could make it read as another name.</extracomment>
        <translation>
            <numerusform>Refused — %n file with a name Quillmere will not act on.</numerusform>
            <numerusform>Refused — %n files with a name Quillmere will not act on.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::TrashSession</name>
    <message numerus="yes">
        <source>Put back %n item(s) from the Trash</source>
        <extracomment>Said to a screen reader after an undo: %n items went back to their places.</extracomment>
        <translation>
            <numerusform>Put back %n item from the Trash</numerusform>
            <numerusform>Put back %n items from the Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Put back %n item(s) from the Trash (%1)</source>
        <extracomment>Said to a screen reader after an undo: %n items went back to their places; %1 is their size (&quot;1.2 MB&quot;).</extracomment>
        <translation>
            <numerusform>Put back %n item from the Trash (%1)</numerusform>
            <numerusform>Put back %n items from the Trash (%1)</numerusform>
        </translation>
    </message>
</context>
</TS>
