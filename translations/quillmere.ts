<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AboutPanel</name>
    <message>
        <source>Version %1</source>
        <extracomment>%1 is the program&apos;s version number, as &quot;1.4.0&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionFailureAlert</name>
    <message>
        <source>Couldn&apos;t remove everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgePicker</name>
    <message>
        <source>Any age</source>
        <extracomment>The choice of the &quot;Older than&quot; list that keeps files of every age.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n month(s)</source>
        <extracomment>A choice of the &quot;Older than&quot; list.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year(s)</source>
        <extracomment>A choice of the &quot;Older than&quot; list.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Older than</source>
        <extracomment>Labels the list of ages, as &quot;Older than 6 months&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentRow</name>
    <message>
        <source>Disable %1</source>
        <extracomment>The disable button of one listed login item; %1 is its name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System item — managed by the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <extracomment>A button that stops a login item from starting with the session.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppRow</name>
    <message>
        <source>—</source>
        <extracomment>Stands for a size not yet measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <comment>no identifier</comment>
        <extracomment>Stands for an identifier the application does not have.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v%1</source>
        <extracomment>%1 is the application&apos;s version, as &quot;1.4.0&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryDisplay</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a reading that is not known.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fully Charged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugged In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 until full.</source>
        <extracomment>%1 is a duration such as &quot;2h 5m&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating time to full…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to power but not charging.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 remaining.</source>
        <extracomment>%1 is a duration such as &quot;2h 5m&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimating time remaining…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <extracomment>The battery&apos;s condition.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Recommended</source>
        <extracomment>The battery&apos;s condition.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <extracomment>The battery&apos;s condition.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CategoryCardView</name>
    <message>
        <source>Deselect</source>
        <extracomment>Hover help of a category&apos;s select button, which deselects all of its items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <extracomment>Hover help of a category&apos;s select button, which selects all of its items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully scan this location — some items may be missing (permission denied).</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Per-app cache files. Apps rebuild these automatically on next launch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostic logs written by apps. Safe to remove; not needed for normal use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved window/state data apps recreate when you reopen them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xcode DerivedData and package-manager caches (npm, pnpm, Yarn, Gradle, Maven, Go, Cargo). Rebuilt or re-downloaded on demand — the next build is slower.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings, support files and Flatpak data folders still on disk for apps that are no longer installed and haven&apos;t been written to in 60 days. Off by default: unlike caches, nothing rebuilds these, so reinstalling the app later starts it fresh.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CleanFailureNote</name>
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be moved to the Trash automatically: %1. It lives in a protected location.</source>
        <extracomment>%1 is the name of the first item that could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Quillmere can only remove what your user may change: fixing that folder&apos;s permissions lets it remove items like this for you next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be moved to the Trash.
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CodeSignatureNote</name>
    <message>
        <source>Unsigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ad-hoc signed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed since package %1 installed it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed since it was installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From package %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Flatpak %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From snap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicateGroupCard</name>
    <message numerus="yes">
        <source>%n copies · %1 each</source>
        <extracomment>A group of identical files: how many copies, then %1, the size of one copy, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 reclaimable</source>
        <extracomment>%1 is the space removing the extra copies frees, as &quot;3 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicatesView</name>
    <message numerus="yes">
        <source>Move %n duplicate(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate set(s) · %1 reclaimable</source>
        <extracomment>%1 is the space removing the extra copies frees, as &quot;3 MB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Folders your user may not read are skipped, so some files may be missing here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds byte-identical files 1 MB and larger.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <extracomment>A button that starts the search for duplicates.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected copies go to the Trash and can be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>%1 is a size, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find duplicate files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder and scan for byte-identical copies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding duplicate files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All duplicates moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No duplicates found in the folders Quillmere could read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No duplicates found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be read, or the scan hit its size limit — a duplicate whose copies live there wouldn&apos;t be found. Check those folders&apos; permissions or scan a narrower folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be read, or there were more matches than Quillmere shows — this list may be incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n duplicate(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1</source>
        <extracomment>%1 is the space the last removal freed, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileToolCleaning</name>
    <message numerus="yes">
        <source>They are still in the Trash.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — the disk is full.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — the volume is read-only.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — permission to write there was denied.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — the move failed.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the disk is full.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the volume is read-only.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — permission to write there was denied.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the move failed.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) couldn&apos;t be moved to the Trash.
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be moved to the Trash:
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be restored from the Trash — it may have been permanently deleted.</source>
        <extracomment>%1 of the %n files moved to the Trash are no longer there.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be restored from the Trash — it may have been permanently deleted.</source>
        <extracomment>%1 of the %n items moved to the Trash are no longer there.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderBar</name>
    <message>
        <source>Choose…</source>
        <extracomment>A button that chooses another folder to search.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderStack</name>
    <message>
        <source>Home</source>
        <extracomment>The crumb of the user&apos;s home folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullDiskAccessBanner</name>
    <message>
        <source>Parts of your home folder can&apos;t be read — scans may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullDiskAccessOnboardingView</name>
    <message>
        <source>Quillmere scans as **you**, with your own permissions.</source>
        <extracomment>An onboarding step: the words between a pair of &quot;**&quot; are shown bold; keep the pairs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder that belongs to another user or that you may not read (one made with **sudo**, say) is skipped, and scans say they&apos;re incomplete.</source>
        <extracomment>An onboarding step: the words between a pair of &quot;**&quot; are shown bold; sudo is a command&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give such folders back to your user (**chown**) or make them readable (**chmod**), then come back — Quillmere checks again automatically.</source>
        <extracomment>An onboarding step: the words between a pair of &quot;**&quot; are shown bold; chown and chmod are commands&apos; names.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere can&apos;t read parts of your home folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere scans and cleans only what your user account may read. Some of your home folder is closed to it, so scans leave those parts out. That&apos;s a matter of file permissions, not a switch in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your home folder can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your home folder can&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can skip — scans then leave out what Quillmere can&apos;t read, and say so.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JunkCategoryMaps</name>
    <message numerus="yes">
        <source>%1 of %n item(s) selected</source>
        <extracomment>%1 of the category&apos;s %n items are selected.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <extracomment>How many items a junk category holds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LargeFilesView</name>
    <message numerus="yes">
        <source>Move %n file(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files checked</source>
        <extracomment>%1 is how many files the search has looked at so far, as &quot;1,234&quot;; the count chooses the plural form.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Folders your user may not read are skipped, so some files may be missing here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min size</source>
        <extracomment>Labels the slider that sets the smallest size of a file to list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>≥ %1 MB</source>
        <extracomment>The smallest size of a file to list: %1 megabytes or more.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <extracomment>A button that starts the search for large files.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files go to the Trash and can be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>%1 is a size, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find your biggest files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder, set a minimum size, then scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for large files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All matched files moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files matched in the folders Quillmere could read — some were permission-denied, so there may be large files it couldn&apos;t see. Check folder permissions and scan again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files matched. Try a smaller minimum size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be read, or there were more matches than Quillmere shows — this list may be incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1</source>
        <extracomment>%1 is the space the last removal freed, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Scan %1</source>
        <extracomment>The File menu&apos;s command that scans the screen shown; %1 is the module&apos;s name, as &quot;Cleanup&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <extracomment>The File menu&apos;s command when the screen shown has no scan.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <extracomment>A menu bar title; the letter after &quot;&amp;&quot; opens it with Alt.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <extracomment>A menu bar title; the letter after &quot;&amp;&quot; opens it with Alt.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <extracomment>A menu bar title; the letter after &quot;&amp;&quot; opens it with Alt.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Quillmere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere Support</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MaintenanceCard</name>
    <message>
        <source>Maintenance</source>
        <extracomment>The title of the card of maintenance tasks.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove helper</source>
        <extracomment>Removes the installed background helper that runs maintenance tasks.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install background helper</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenFailureAlert</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProductLinks</name>
    <message>
        <source>Support: %1</source>
        <extracomment>%1 is the address of the product&apos;s support page.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User guide: %1</source>
        <extracomment>%1 is the address of the product&apos;s user guide.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanRing</name>
    <message>
        <source>%1 %2</source>
        <extracomment>The scan ring&apos;s name for a screen reader: %1 is the ring&apos;s title (a figure or a word), %2 the line under it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search apps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectableFileRow</name>
    <message>
        <source>Linked copy — frees no space</source>
        <extracomment>In place of a file&apos;s folder: the file is a hard link to another copy, so removing it frees nothing.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <source>Quillmere</source>
        <extracomment>The program&apos;s name over the sidebar; most languages keep it as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SortPicker</name>
    <message>
        <source>Name</source>
        <extracomment>Sorts the applications by name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <extracomment>Sorts the applications by size.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceListRow</name>
    <message>
        <source>Select for removal %1</source>
        <extracomment>A check box beside a listed file or folder; %1 is its name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageGauge</name>
    <message>
        <source>Storage</source>
        <extracomment>The title of the sidebar&apos;s gauge of the disk space used on the home folder&apos;s volume.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatRow</name>
    <message>
        <source>Remove %1</source>
        <extracomment>The remove button of one listed threat; %1 is its name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reveal %1</source>
        <extracomment>The reveal button of one listed threat; %1 is its name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UninstallFailureNote</name>
    <message numerus="yes">
        <source>“%1” was removed, but %n item(s) couldn’t be trashed:
%2</source>
        <extracomment>%1 is the application&apos;s name; %2 why the first of its leftovers could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>“%1” was removed, but %n item(s) couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</source>
        <extracomment>%1 is the application&apos;s name; %2 the name of a leftover in a protected folder.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some leftovers of “%1” couldn&apos;t be moved to the Trash. %n item(s) couldn’t be trashed:
%2</source>
        <extracomment>%1 is the application&apos;s name; %2 why the first of its leftovers could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some leftovers of “%1” couldn&apos;t be moved to the Trash. %n item(s) couldn’t be trashed automatically: %2. It lives in a protected location (the app’s Flatpak data folder). Show it in your file manager and move it to the Trash there to finish removing it.</source>
        <extracomment>%1 is the application&apos;s name; %2 the name of a leftover in a protected folder.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>You may not have permission to remove it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be moved to the Trash.
%2</source>
        <extracomment>%1 is the application&apos;s name, %2 why it could not be moved.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is owned by the system or its package manager, so Quillmere can&apos;t move it to the Trash without administrator rights. Show it in your file manager and remove it there, or uninstall it with your package manager — the system will ask for your password.</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t uninstall “%1”: %2
Show it in your file manager and remove it there instead.</source>
        <extracomment>%1 is the application&apos;s name, %2 why the administrator&apos;s move failed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere can only remove what your user may change: fixing that folder&apos;s permissions lets it remove items like this for you next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 didn&apos;t quit, so nothing was removed. If it asked to save changes, finish that, then try again.</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UninstallSheet</name>
    <message>
        <source>Some applications couldn&apos;t be scanned, so a leftover here might belong to another app. Review each item before removing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some application data folders couldn&apos;t be read, so this list may be missing a few leftovers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Version %1</source>
        <extracomment>%1 is the application&apos;s version.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This app is owned by the system or its package manager. Uninstalling it needs administrator rights — Quillmere will ask for your password, then move it (and its selected leftovers) to the Trash. You can restore them from the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was installed by the system&apos;s package manager, so Quillmere can&apos;t move it to the Trash. Uninstall moves its selected leftovers to the Trash; remove the app itself in the software centre.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Software</source>
        <extracomment>A button that opens the desktop&apos;s software centre (&quot;Software&quot;) on this application.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Package %1 · to remove it yourself: %2</source>
        <extracomment>%1 is a package&apos;s name, %2 the command line that removes it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is running. Quit &amp; Uninstall asks it to quit first, so it can save your work, then removes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <extracomment>The row of the application itself among the items an uninstall removes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <extracomment>Stands for a size not yet measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app itself is always removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for leftover files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No leftover files found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leftover files (%1)</source>
        <extracomment>%1 is how many leftover files were found.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitting %1…</source>
        <extracomment>%1 is the name of the application asked to quit.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit &amp; Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The selected leftover files of %1 go to the Trash and can be restored. The app itself stays installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and its selected leftover files go to the Trash and can be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>%1 is a size, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is owned by the system or its package manager. Quillmere will ask for your admin password, then move it and its selected leftovers to the Trash. You can restore them from the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall (asks for password)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::ApplicationsViewModel</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a size when there is nothing to remove.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>%1 and %2 are the names of the two applications uninstalled.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n app(s)</source>
        <extracomment>How many applications were uninstalled.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is an application&apos;s name, %2 why it was not removed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Freed %1 — %n item(s) in Trash</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 found</source>
        <extracomment>%1 is the size of everything found, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Clean %1</source>
        <extracomment>A button that moves the selected items to the Trash; %1 is their size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>A button; %1 is the size of the selected items, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere may not read the Trash to empty it — open it in your file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty — nothing to reclaim</source>
        <extracomment>The Trash holds nothing.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) · %1 — frees space permanently</source>
        <extracomment>%1 is the size of what the Trash holds, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Permanently delete %n item(s) in the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Empty Trash (%1)</source>
        <extracomment>A button that empties the Trash; %1 is the size it frees, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This frees %1 but can&apos;t be undone — the items are gone for good.</source>
        <extracomment>%1 is the size the emptying frees, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning %1…</source>
        <extracomment>%1 is the kind of junk being scanned, such as &quot;User Cache Files&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read the Trash — nothing was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash emptied — %1 reclaimed</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Emptied %n item(s) (%1); %2 couldn&apos;t be removed</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;; %2 how many items stayed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::CloudCleanupViewModel</name>
    <message>
        <source>Couldn&apos;t read your cloud drive — it may be syncing or temporarily unavailable. Try scanning again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The eviction ran, but Quillmere couldn&apos;t re-read your cloud drive to confirm what was freed. Try scanning again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Those files couldn&apos;t be made online-only right now — they may be open in an app, or the system is still syncing them. Try again after closing them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading your cloud drive…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring your cloud drive… %1 of %2</source>
        <extracomment>%1 items of %2 measured so far.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 downloaded locally · %2 of %n item(s) on this computer</source>
        <extracomment>%1 is a size such as &quot;1.2 GB&quot;; %2 how many of the %n items have local copies.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Free %n item(s) locally?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Free %1 locally</source>
        <extracomment>A button that removes the local copies; %1 is their size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeing space…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1 locally</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed up to %1 locally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing local copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 selected to free locally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files stay in the cloud — open one to re-download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approximate — some folders couldn&apos;t be fully re-read. Files stay in the cloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::DesktopOpenFailures</name>
    <message>
        <source>Couldn&apos;t open the folder</source>
        <extracomment>An alert&apos;s title.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file manager opened it. Its path:</source>
        <extracomment>The folder&apos;s path follows on the next line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open the page</source>
        <extracomment>An alert&apos;s title: a web page did not open.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open the link</source>
        <extracomment>An alert&apos;s title: another kind of address did not open.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser opened this address:</source>
        <extracomment>The address follows on the next line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application opened this address:</source>
        <extracomment>The address follows on the next line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t show the item</source>
        <extracomment>An alert&apos;s title.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file manager showed it or opened its folder. Its path:</source>
        <extracomment>The item&apos;s path follows on the next line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::DiskViewModel</name>
    <message>
        <source>%1 · %2</source>
        <extracomment>%1 is a category&apos;s size, such as &quot;1.2 GB&quot;; %2 its share of the used space, such as &quot;12%&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a share that is not known.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 — %3 of used space. Click to show in your file manager.</source>
        <extracomment>%1 is a category&apos;s name, %2 its size such as &quot;1.2 GB&quot;, %3 its share such as &quot;12%&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 — %3 of used space</source>
        <extracomment>%1 is a category&apos;s name, %2 its size such as &quot;1.2 GB&quot;, %3 its share such as &quot;12%&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::DuplicatesViewModel</name>
    <message>
        <source>Choose a folder to scan for duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::GuiFolderPicker</name>
    <message>
        <source>Scan</source>
        <extracomment>The chooser&apos;s button that scans the folder chosen.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::LargeFilesViewModel</name>
    <message>
        <source>Choose a folder to scan for large files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::MacHealthViewModel</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a reading that is not known.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs attention</source>
        <extracomment>The system&apos;s health rating.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fair</source>
        <extracomment>The system&apos;s health rating.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excellent</source>
        <extracomment>The system&apos;s health rating.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Good</source>
        <extracomment>The system&apos;s health rating.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximum capacity</source>
        <extracomment>Under the battery&apos;s health percentage.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>charge</source>
        <extracomment>Under the battery&apos;s charge percentage.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unavailable</source>
        <extracomment>The battery&apos;s reading.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>%1 of %2 is in use; both are sizes such as &quot;8 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up %1 · %2</source>
        <extracomment>%1 is how long the system has been up, such as &quot;3d 4h&quot;; %2 the system&apos;s name and version.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::MaintenanceRunner</name>
    <message>
        <source>Not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs approval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helper installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions ask for your password each time. Installing the background helper lets them run silently.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions will ask for your password until Quillmere&apos;s background helper is approved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These run as root. Quillmere&apos;s background helper runs them silently for the installed Quillmere when polkit allows it; otherwise the system will ask for your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions will ask for your password each time. (The silent background helper needs systemd and an installed Quillmere: %1)</source>
        <extracomment>%1 is why the helper is unavailable, as the service manager says it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free up memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flush DNS cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run maintenance scripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop the page cache (drop_caches)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear cached name lookups (resolvectl, nscd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run the daily, weekly and monthly cron jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✓ %1 — %2</source>
        <extracomment>%1 is the action that ran, %2 the helper&apos;s own words about it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✕ %1 — %2</source>
        <extracomment>%1 is the action that failed, %2 the helper&apos;s own words about it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::MalwareViewModel</name>
    <message numerus="yes">
        <source>%n detected item(s) couldn&apos;t be moved to the Trash — it may be locked or need the privileged helper:
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items changed since the scan and were skipped for safety — scan again to check them.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Built-in checks · rules v%1</source>
        <extracomment>%1 is the version number of the malware rules.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>%1 is the name of a threat, %2 where it was found.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::PerformanceViewModel</name>
    <message>
        <source>Quillmere is still disabling the previous item — try “%1” again in a moment.</source>
        <extracomment>%1 is the name of the login item the user asked to disable.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not have permission to move its login item to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be disabled.
%2</source>
        <extracomment>%1 is the login item&apos;s name, %2 why it could not be disabled.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>“%1” couldn&apos;t be fully restored (%2 of %n item(s) couldn&apos;t be put back). It may still be disabled — check the login items list.</source>
        <extracomment>%1 is the login item&apos;s name; %2 of its %n items are no longer in the Trash.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::PrivacyViewModel</name>
    <message>
        <source>, </source>
        <extracomment>Separates the names of browsers in a list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit %1 first — its history and cookies are in use while it&apos;s open.</source>
        <extracomment>%1 names the browsers that are open, such as &quot;Firefox, Chromium&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be cleared. Quit the browser if it&apos;s still open — that locks its data files.
%1</source>
        <extracomment>%1 is why the first of them could not be cleared.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be cleared.
%1</source>
        <extracomment>%1 is why the first of them could not be cleared.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>What a failure names: %1 is a browser&apos;s name, %2 a kind of its data (such as &quot;Cookies&quot;) or one of its files.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SizedEntryListModel</name>
    <message>
        <source>— can&apos;t read</source>
        <extracomment>In place of the size of an entry that could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SmartScanViewModel</name>
    <message>
        <source>GB</source>
        <extracomment>A size unit, gigabytes, shown under &quot;0&quot; before anything was found.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SpaceLensViewModel</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a folder&apos;s size when nothing in it could be measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n item(s) · %2 can&apos;t be measured</source>
        <extracomment>%1 is the folder&apos;s size, such as &quot;1.2 GB&quot;; %2 how many of its %n items can&apos;t be measured.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n item(s)</source>
        <extracomment>%1 is the folder&apos;s size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a folder to analyze</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::StorageGaugeMetrics</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of the disk&apos;s figures when its size could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <extracomment>%1 of the disk&apos;s %2 is in use; both are sizes such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SystemCardFigures</name>
    <message>
        <source>—</source>
        <extracomment>Shown in place of a figure that is not known.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fair</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serious</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 used</source>
        <extracomment>%1 of the machine&apos;s %2 of memory is in use; both are sizes such as &quot;8 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 free of %2</source>
        <extracomment>%1 of the disk&apos;s %2 is free; both are sizes such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>↓ Download</source>
        <extracomment>Network traffic received.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>↑ Upload</source>
        <extracomment>Network traffic sent.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <extracomment>Free memory.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU cores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>The system&apos;s load average over the last minute.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery ⚡︎</source>
        <extracomment>The battery tile&apos;s title while it charges.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery temp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thermal</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SystemThreatRemoval</name>
    <message>
        <source>Couldn&apos;t determine what to remove for this item — use Reveal to show it in your file manager and remove it manually.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
