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
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
