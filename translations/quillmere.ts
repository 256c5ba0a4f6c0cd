<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>ActionFailureAlert</name>
    <message>
        <source>Couldn&apos;t remove everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t put everything back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdminPrompt</name>
    <message>
        <source>The administrator prompt can&apos;t be shown because polkit can&apos;t be reached.</source>
        <extracomment>The administrator&apos;s prompt (pkexec) could not ask polkit, the system&apos;s authorisation service.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The administrator didn&apos;t authorise this.</source>
        <extracomment>The administrator&apos;s prompt (pkexec) ended without the administrator&apos;s approval.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The administrator prompt can&apos;t be shown because no authentication agent is running.</source>
        <extracomment>The administrator&apos;s prompt (pkexec) found no authentication agent of the desktop to ask with.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The administrator prompt can&apos;t be shown because pkexec isn&apos;t installed to run as root.</source>
        <extracomment>The administrator&apos;s prompt (pkexec) is installed without the rights it needs to act as root.</extracomment>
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
        <source>v%1</source>
        <extracomment>%1 is the application&apos;s version, as &quot;1.4.0&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <comment>no identifier</comment>
        <extracomment>Stands for an identifier the application does not have.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppScanner</name>
    <message>
        <source>It is a link to an application stored elsewhere. Remove the application itself from where the link points.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ApplicationsView</name>
    <message>
        <source>No applications found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No apps match “%1”</source>
        <extracomment>Shown when a search finds nothing; %1 is what the user typed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall apps completely, along with their leftover files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t uninstall</source>
        <extracomment>The title of an alert: an uninstall failed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rescan installed applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning your applications…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled %1 — freed %2</source>
        <extracomment>%1 is an application&apos;s name, %2 the space freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled %1 — moved to the Trash</source>
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Trash</source>
        <extracomment>A button: opens the Trash folder in the file manager.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved the data of %1 to the Trash — freed %2</source>
        <extracomment>%1 is an application&apos;s name, %2 the space freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryChargeRing</name>
    <message>
        <source>Charge %1</source>
        <extracomment>What a screen reader says for the charge ring; %1 is the charge (&quot;64%&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryDisplay</name>
    <message>
        <source>Fully Charged</source>
        <extracomment>The battery&apos;s state: charged to the full.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charging</source>
        <extracomment>The battery&apos;s state: it is being charged.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugged In</source>
        <extracomment>The battery&apos;s state: on mains power, not charging.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Battery</source>
        <extracomment>The battery&apos;s state: the computer runs on its battery.</extracomment>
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
        <extracomment>A tile&apos;s title: how long the battery lasts at the current use.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Adapter</source>
        <extracomment>The power source: the mains through the power adapter.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <extracomment>The power source: the computer runs on its battery.</extracomment>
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
    <message>
        <source>%1°C</source>
        <extracomment>A temperature in degrees Celsius: %1 is the figure, already written in the reader&apos;s locale (&quot;31&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatteryView</name>
    <message>
        <source>Keep charge between 20% and 80% for everyday use to slow long-term wear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avoid heat — charging in hot environments ages the battery faster.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If it stays on the charger, don&apos;t keep it at 100% for days on end; charging past 80% only when you need the range slows wear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cycle count near or above its rated maximum (typically 1000) is a sign the battery is nearing end of life.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health, charge cycles and live charging status — straight from the kernel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading battery status…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No battery detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer runs on AC power, so there&apos;s no battery to monitor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power source: %1</source>
        <extracomment>%1 is the power source, &quot;Battery&quot; or &quot;Power Adapter&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum capacity</source>
        <extracomment>A tile&apos;s title: how much the battery holds now, compared with when it was new.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charge cycles</source>
        <extracomment>A tile&apos;s title: how many full charge cycles the battery has been through.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition</source>
        <extracomment>The battery&apos;s state of wear, as the kernel reports it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <extracomment>A tile&apos;s title: the battery&apos;s temperature.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power source</source>
        <extracomment>A tile&apos;s title: whether the computer runs on its battery or the mains.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caring for your battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Readings come from the kernel&apos;s power-supply information (/sys/class/power_supply). Cycle count and capacity may differ by a percent or two from Settings, which rounds differently.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BoundedReader</name>
    <message>
        <source>Negative read limit for %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot inspect %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbolic link: %1</source>
        <extracomment>An error: the file is a symbolic link, which is not followed; %1 is its path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file: %1</source>
        <extracomment>An error; %1 is a path that names a folder, a device or a pipe.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larger than its read limit: %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not the file that was inspected: %1</source>
        <extracomment>An error: the file was replaced while it was read; %1 is its path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grew beyond its read limit: %1</source>
        <extracomment>An error; %1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrowserCard</name>
    <message>
        <source>%1: %2</source>
        <extracomment>A browser&apos;s item as a screen reader names it: %1 is the browser, %2 the kind (&quot;Cookies — Default&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BubbleMenu</name>
    <message>
        <source>Select for removal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CategoryCardView</name>
    <message>
        <source>Select</source>
        <extracomment>Hover help of a category&apos;s select button, which selects all of its items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully scan this location — some items may be missing (permission denied).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CategorySection</name>
    <message>
        <source>Couldn&apos;t fully scan this — some items may be missing (a location couldn&apos;t be read, or the installed-app list was incomplete).</source>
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
    <message numerus="yes">
        <source>%n item(s) couldn&apos;t be moved to the Trash.
%1</source>
        <extracomment>%1 is why the first of them could not be moved.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>Two sentences of a failure note, one after the other: %1 says what failed, %2 adds what became of it or what helps next time. Join them as your language joins two sentences.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Cleaner</name>
    <message>
        <source>Skipped for safety</source>
        <extracomment>Why an item was not moved to the Trash or back: the safety rules keep it where it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a system file and can&apos;t be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder holds a mounted volume and can&apos;t be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped for safety: %1</source>
        <extracomment>A line of the failures of a clean; %1 is the item&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CleanupScanner</name>
    <message>
        <source>Go modules</source>
        <extracomment>The Go language&apos;s downloaded modules, as a junk item.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go build cache</source>
        <extracomment>The Go language&apos;s build cache, as a junk item.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was left out: it holds what the login item “%2” starts. Remove the login item first.</source>
        <extracomment>A junk item left out; %1 names it, %2 the login item that starts a program in it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CleanupView</name>
    <message>
        <source>Remove system junk — caches, logs, build caches, and files left behind by apps you removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash-first · everything is reversible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for junk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looks through your user caches, logs, saved state, developer build caches and leftovers from uninstalled apps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all</source>
        <extracomment>A button: selects every item of every category.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect all</source>
        <extracomment>A button: clears the selection of every category.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to clean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your caches, logs, saved state and developer build caches are already tidy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything you selected was moved to the Trash. Use Undo below to restore it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving items to Trash…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloudCleanupView</name>
    <message>
        <source>Reclaim disk space by removing local copies of downloaded cloud drive files. They stay in the cloud and re-download on demand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local copies are removed to reclaim disk space. The files stay in the cloud and download again when you open them — nothing is deleted from the cloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cloud drive is set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer has no cloud drive that keeps online-only files. When one is set up, you can manage its local storage here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your cloud drive is empty here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be fully read, so a few sizes below may be understated. Check those folders&apos; permissions for exact figures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free locally</source>
        <extracomment>A button: removes the local copies of the selected cloud files; they stay in the cloud.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <extracomment>A button: puts away the figure of the space just freed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloudRow</name>
    <message>
        <source>In the cloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already in the cloud only — no local copy to free</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CodeSignatureNote</name>
    <message>
        <source>Unsigned</source>
        <extracomment>What vouches for a program: nothing does.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed since package %1 installed it</source>
        <extracomment>What vouches for a program; %1 is the name of the Debian package that installed it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From package %1</source>
        <extracomment>What vouches for a program; %1 is the name of the Debian package that installed it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Flatpak %1</source>
        <extracomment>What vouches for a program; %1 is the Flatpak application&apos;s id.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From snap %1</source>
        <extracomment>What vouches for a program; %1 is the snap&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t tell — the package records could not be read in full</source>
        <extracomment>A program&apos;s note when the package manager&apos;s records could not all be read, so whether a package installed it cannot be told.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CronScanner</name>
    <message>
        <source>your crontab</source>
        <extracomment>Where a scheduled job was found: the current user&apos;s own table of scheduled jobs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBusHelperConnection</name>
    <message>
        <source>Not connected to the system bus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DaemonService</name>
    <message>
        <source>Couldn&apos;t ask systemd about the privileged helper.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The administrator prompt (pkexec) couldn&apos;t be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The administrator didn&apos;t authorise the change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere isn&apos;t installed on this system, so it has no helper to register.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The privileged helper couldn&apos;t be registered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The privileged helper couldn&apos;t be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>systemd isn&apos;t running on this system.</source>
        <extracomment>Why the background helper can&apos;t run here; shown after a lead that says the helper needs systemd.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Not a desktop entry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetectionMethod</name>
    <message>
        <source>Name signature</source>
        <extracomment>How a threat was detected: its name matched a known threat&apos;s.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content hash</source>
        <extracomment>How a threat was detected: the file&apos;s digest matched a known threat&apos;s.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content rule</source>
        <extracomment>How a threat was detected: a pattern of a known threat matched the file&apos;s content.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code signature</source>
        <extracomment>How a threat was detected: the program&apos;s code signature failed the check.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cron job</source>
        <extracomment>How a threat was detected: through a scheduled job of a cron table.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser extension</source>
        <extracomment>How a threat was detected: it is a browser extension known to be unwanted.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts a finding</source>
        <extracomment>How a threat was detected: it starts a program or script that was found to be a threat.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiskUsage</name>
    <message>
        <source>System &amp; Other</source>
        <extracomment>The disk&apos;s used space that no category accounts for.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiskUsageScanner</name>
    <message>
        <source>Applications</source>
        <extracomment>A category of the disk&apos;s used space, as are the other rows&apos; names.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <extracomment>A folder kind on the Disk page: the user&apos;s pictures.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movies</source>
        <extracomment>A folder kind on the Disk page: the user&apos;s videos.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <extracomment>A folder kind on the Disk page: the user&apos;s music.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <extracomment>A folder kind on the Disk page: the user&apos;s downloads.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documents</source>
        <extracomment>A folder kind on the Disk page: the user&apos;s documents.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop</source>
        <extracomment>The files on the user&apos;s desktop, as a category of the disk&apos;s used space.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Data</source>
        <extracomment>A folder kind on the Disk page: what applications keep in the home folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiskView</name>
    <message>
        <source>What&apos;s filling your disk — and where to look first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring your folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large libraries (Photos, Applications) can take a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage bar: %1 used, %2 free of %3</source>
        <extracomment>A screen reader&apos;s name for the storage bar: %1 is the used size, %2 the free size, %3 the disk&apos;s size, each such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folders</source>
        <extracomment>A section&apos;s title: the user&apos;s own folders and their sizes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sized to scale · click to open in your file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folders are practically empty — nothing to map.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free space: %1</source>
        <extracomment>%1 is a size, such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be fully measured — the split is approximate and the difference is folded into “System &amp; Other.”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 used</source>
        <extracomment>The disk&apos;s used space, one sentence: %1 is its size (&quot;120 GB&quot;), drawn larger than the words around it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadOrigin</name>
    <message>
        <source>Downloaded from %1</source>
        <extracomment>Where a file came from; %1 is the name of the web site it was downloaded from (&quot;example.com&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DuplicateFinder</name>
    <message>
        <source>Comparing files of %1…</source>
        <extracomment>The duplicate search&apos;s progress; %1 is the size of the files it compares (&quot;12 MB&quot;).</extracomment>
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
        <source>Selected copies go to the Trash and can be restored.</source>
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
    <message numerus="yes">
        <source>%n duplicate(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Finds byte-identical files %1 and larger.</source>
        <extracomment>%1 is the smallest size searched, as &quot;1 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Duration</name>
    <message>
        <source>%1m</source>
        <extracomment>A short duration: %1 is a number of minutes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <extracomment>A short duration: %1 is a number of hours, %2 of minutes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d %2h</source>
        <extracomment>A short duration: %1 is a number of days, %2 of hours.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExtensionSignature</name>
    <message>
        <source>Expected an extension signature object.</source>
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
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — the volume is read-only.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — permission to write there was denied.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — the move failed.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the disk is full.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the volume is read-only.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — permission to write there was denied.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — the move failed.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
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
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — a folder on the way has changed.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) couldn&apos;t be put back — a file this undo put back is in the way.</source>
        <extracomment>%1 is how many of the %n files were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — a folder on the way has changed.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n item(s) couldn&apos;t be put back — an item this undo put back is in the way.</source>
        <extracomment>%1 is how many of the %n items were not put back.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilesView</name>
    <message>
        <source>Find your largest files and remove duplicate copies.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderChooserWindow</name>
    <message>
        <source>Up</source>
        <extracomment>The folder chooser&apos;s button that shows the folder holding the one shown.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the folder that holds this one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder path</source>
        <extracomment>The folder chooser&apos;s field that shows, and takes, the path of the folder shown.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a path and press Return to show that folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <extracomment>The folder chooser&apos;s list of the folders inside the one shown.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Formatting</name>
    <message>
        <source>%1 KB</source>
        <extracomment>A size in kilobytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.5&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <extracomment>A size in megabytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.5&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB</source>
        <extracomment>A size in gigabytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.23&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 TB</source>
        <extracomment>A size in terabytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.23&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 PB</source>
        <extracomment>A size in petabytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.23&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 EB</source>
        <extracomment>A size in exabytes; %1 is the figure, already written in the reader&apos;s locale (&quot;12&quot;, &quot;1.23&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KB</source>
        <extracomment>The unit of kilobytes alone, drawn apart from its figure (the scan ring&apos;s &quot;KB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <extracomment>The unit of megabytes alone, drawn apart from its figure (the scan ring&apos;s &quot;MB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <extracomment>The unit of gigabytes alone, drawn apart from its figure (the scan ring&apos;s &quot;GB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TB</source>
        <extracomment>The unit of terabytes alone, drawn apart from its figure (the scan ring&apos;s &quot;TB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PB</source>
        <extracomment>The unit of petabytes alone, drawn apart from its figure (the scan ring&apos;s &quot;PB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EB</source>
        <extracomment>The unit of exabytes alone, drawn apart from its figure (the scan ring&apos;s &quot;EB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln byte(s)</source>
        <extracomment>A size under a kilobyte, counted in bytes; %Ln is the count in the reader&apos;s locale.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A percentage: %1 is the figure, already written in the reader&apos;s locale (&quot;42&quot;). Put the percent sign where your language writes it (&quot;42 %&quot;, &quot;%42&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>byte(s)</source>
        <extracomment>The unit of a size under a kilobyte alone, drawn apart from its figure (the scan ring&apos;s &quot;bytes found&quot;); the count chooses the plural form.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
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
        <extracomment>A button: closes the first-run page and opens the program.</extracomment>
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
    <name>HashSignature</name>
    <message>
        <source>Expected a hash signature object.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthAssessment</name>
    <message>
        <source>Only %1 GB free. Low free space slows your system down and can block updates.</source>
        <extracomment>%1 is the free space in gigabytes, with one decimal (&quot;6.5&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% of your disk is used, leaving %2 GB free. Clearing space keeps things running smoothly.</source>
        <extracomment>%1 is the percentage of the disk in use (&quot;93&quot;), %2 the free space in gigabytes with one decimal (&quot;6.5&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk is almost full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free up space</source>
        <extracomment>A button that opens Cleanup.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk is filling up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% of your disk is used. Clearing junk now keeps things smooth.</source>
        <extracomment>%1 is the percentage of the disk in use (&quot;85&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Cleanup</source>
        <extracomment>A button that opens Cleanup.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory is under pressure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAM is nearly full. Free inactive memory or quit heavy apps to keep things responsive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Performance</source>
        <extracomment>A button that opens Performance.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View battery</source>
        <extracomment>A button that opens the battery&apos;s details.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is wearing down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is worn out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum capacity is %1%. Your battery holds much less charge than when new.</source>
        <extracomment>%1 is the battery&apos;s maximum capacity, a percentage of its design capacity.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum capacity is %1%. Service is recommended once it drops below 80%.</source>
        <extracomment>%1 is the battery&apos;s maximum capacity, a percentage of its design capacity.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum capacity is %1%, but the system is reporting battery service is recommended.</source>
        <extracomment>%1 is the battery&apos;s maximum capacity, a percentage of its design capacity.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system is reporting that battery service is recommended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lots of startup items</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) launch at login, slowing every startup. Trim the ones you don&apos;t need.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Manage startup</source>
        <extracomment>A button that opens the login items in Performance.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Several startup items</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) launch at login. Review them to speed up boot.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Review</source>
        <extracomment>A button that opens the login items in Performance.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it</source>
        <extracomment>A button that dismisses the reminder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Your computer has been up %n day(s). A restart clears caches and frees memory.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Consider a restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Up %n day(s). Restarting weekly keeps your system at its best.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Everything looks great</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No issues found. Your computer is clean, fast, and healthy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Smart Scan</source>
        <extracomment>A button that opens Smart Scan.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Review %n detected item(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Review threats</source>
        <extracomment>A button that opens the malware scan&apos;s findings in Protection.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthScoreRing</name>
    <message>
        <source>Health score %1 out of %2</source>
        <extracomment>A screen reader&apos;s name for the health ring; %1 is the score, a whole number from 0 to 100, and %2 the highest score (100).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of %1</source>
        <extracomment>Under the health score, a number from 0 to 100; %1 is the highest score (100).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelperClient</name>
    <message>
        <source>This action is still finishing from a moment ago — give it a bit longer before trying again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is taking longer than expected — it may still be finishing. Give it a moment, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is taking longer than expected — check the item in your file manager, then re-scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing valid to remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The privileged helper is busy. Try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed — %1</source>
        <extracomment>A maintenance command run with the administrator&apos;s rights failed; %1 is what it wrote, as it wrote it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page cache dropped</source>
        <extracomment>What freeing memory did: the kernel&apos;s page cache was emptied.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS cache flushed</source>
        <extracomment>What flushing the DNS cache did.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintenance scripts ran</source>
        <extracomment>What running the maintenance scripts did.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install the privileged helper first to remove system-level items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the privileged helper.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background helper couldn&apos;t be installed. %1</source>
        <extracomment>%1 is why, as one sentence.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere couldn&apos;t tell whether systemd has it enabled.</source>
        <extracomment>Why the privileged helper is unavailable, when systemd&apos;s answer about it is not understood; shown after a lead that says the helper needs systemd.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemRow</name>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <extracomment>When a file was last opened, relative to today.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next year</source>
        <extracomment>When a file was last opened, relative to today (a date in the future).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <extracomment>When a file was last opened, relative to today.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next month</source>
        <extracomment>When a file was last opened, relative to today (a date in the future).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <extracomment>When a file was last opened, relative to today.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next week</source>
        <extracomment>When a file was last opened, relative to today (a date in the future).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <extracomment>When a file was last opened, relative to today.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tomorrow</source>
        <extracomment>When a file was last opened, relative to today (a date in the future).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>A file&apos;s modification time: this very moment.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JsonFields</name>
    <message>
        <source>No value associated with key &quot;%1&quot;.</source>
        <extracomment>An error in the malware definitions; %1 is the name of a key the file lacks.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected %1 under &quot;%2&quot;.</source>
        <extracomment>%1 is the kind of value expected, such as &quot;a string&quot;; %2 is the key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a string</source>
        <extracomment>The kind of value a key of the malware definitions should hold, in an error.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a 64-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an array</source>
        <extracomment>The kind of value a key of the malware definitions should hold, in an error.</extracomment>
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
</context>
<context>
    <name>JunkKind</name>
    <message>
        <source>User Caches</source>
        <extracomment>A junk category: the applications&apos; caches in the home folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Logs</source>
        <extracomment>A junk category: log files the applications wrote.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved App State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Developer Caches</source>
        <extracomment>A junk category: caches of build tools and package managers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Leftovers</source>
        <extracomment>A junk category: files left behind by applications that are no longer installed.</extracomment>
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
        <source>Files go to the Trash and can be restored.</source>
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
    <message numerus="yes">
        <source>%n file(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LaunchDomain</name>
    <message>
        <source>Login items</source>
        <extracomment>The programs that start when this user logs in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System agents</source>
        <extracomment>The programs the system starts for every user&apos;s session.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System daemons</source>
        <extracomment>The services the system itself runs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LeftoverFinder</name>
    <message>
        <source>Config</source>
        <extracomment>Where a leftover was found: the folder applications keep their settings in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <extracomment>Where a leftover was found: the folder applications keep their data in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flatpak Data</source>
        <extracomment>Where a leftover was found: the folder Flatpak applications keep their data in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cache</source>
        <extracomment>Where a leftover was found: the folder applications keep their caches in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <extracomment>Where a leftover was found: the folder applications keep their state in (histories, logs).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autostart</source>
        <extracomment>Where a leftover was found: the folder of programs started at login.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snap Data</source>
        <extracomment>Where a leftover was found: the folder snap applications keep the user&apos;s data in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacHealthView</name>
    <message>
        <source>No issues found — your computer is in great shape.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n items need your attention.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>A single score for your computer, with one-tap fixes for anything that needs attention.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking your computer…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-check</source>
        <extracomment>A button: checks the computer&apos;s health again.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>A tile&apos;s title: what starts at login.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recommendations</source>
        <extracomment>A section&apos;s title: what the user may do to improve the computer&apos;s health.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re all caught up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 login item(s)</source>
        <extracomment>The Startup tile&apos;s count, one sentence: %1 is how many programs start at login, drawn large on a line of its own; the count chooses the plural form. Words before %1 are drawn small above the figure, words after it under the tile&apos;s title.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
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
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Quillmere</source>
        <extracomment>A menu command: ends the program.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere Support</source>
        <extracomment>A menu command: opens the product&apos;s support page.</extracomment>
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
    <name>MalwareDefinitions</name>
    <message>
        <source>Expected a definitions object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data isn&apos;t valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MalwareScanner</name>
    <message>
        <source>Application Support (%1)</source>
        <extracomment>A folder where applications keep their data that could not be read; %1 is its path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Content scan (capped at %n file(s) — some persistence-relevant files may not have been checked)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) over %1 pattern-scanned but not full-file hashed</source>
        <extracomment>%1 is the size above which a file is not hashed whole (&quot;100 MB&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) couldn&apos;t be read for content scanning</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Application Support subfolder(s) couldn&apos;t be read for content scanning</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <extracomment>What only the administrator could read: a number of files.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Application Support subfolder(s)</source>
        <extracomment>What only the administrator could read: a number of folders where applications keep data.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Unsigned launch item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cron job — %1</source>
        <extracomment>Where a threat was found: a scheduled job; %1 is the table it is in (&quot;your crontab&quot;, &quot;/etc/crontab&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser extension</source>
        <extracomment>Where a threat was found: among a browser&apos;s extensions.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts a detected threat</source>
        <extracomment>A threat&apos;s name: a login item or scheduled job that starts a program found to be a threat.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed packaged launch item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its shell command couldn&apos;t be read whole — it may start more</source>
        <extracomment>A launch item&apos;s note: the shell command it runs holds parts (a command substitution, a variable, more than the scan reads) whose programs could not be told.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MalwareScannerView</name>
    <message>
        <source>Scans file contents (SHA-256 + byte-pattern rules) and persistence locations against Quillmere&apos;s built-in detection rules. On-demand only — not real-time, on-access antivirus (nothing watches files as they open), so it complements rather than replaces a full AV suite.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detection rules built into Quillmere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Quarantine %n item(s)?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Detected items move to the Trash and can be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this system item?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This unloads its background service and permanently deletes the item and its launch settings. It can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <extracomment>A button: deletes a system item for good (it cannot go to the Trash).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for known threats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan now</source>
        <extracomment>A button: starts the malware scan.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for threats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File contents &amp; persistence locations…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threats removed</source>
        <extracomment>A title: every selected threat was moved to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re safe — no known threats found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t check everything: %1 — try again, or check those folders&apos; permissions.</source>
        <extracomment>%1 lists the folders that could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything Quillmere detected was removed. Scan again to confirm your computer is clean.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked autostart entries, systemd units and application data folders — nothing matched the threat definitions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not scanned: %1 — only root can read those. That&apos;s normal for a scan that runs as you.</source>
        <extracomment>%1 lists the system folders that could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) detected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Removing system-level items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some detections live in protected system folders (e.g. /etc/systemd/system), so the system won&apos;t let Quillmere move them to the Trash without administrator rights. To remove one yourself:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefer the app&apos;s own uninstaller if it has one — it removes the helper and its background service cleanly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Otherwise click Reveal to show it in your file manager, then remove it there with administrator rights.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A background service may also have a unit in /etc/systemd/system or an entry in /etc/xdg/autostart — remove that too, or it can reinstall itself. Restart afterwards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed %1</source>
        <extracomment>A title after a system item&apos;s removal; %1 is the threat&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanently deleted — can&apos;t be undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Quarantined %n item(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Hashes and rule-scans autostart entries, systemd units and application data files, and checks persistence locations — against Quillmere&apos;s built-in definitions.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapBubble</name>
    <message>
        <source>%1 — %2</source>
        <extracomment>A bubble&apos;s tooltip and spoken name: %1 is the file&apos;s or folder&apos;s name, %2 its size.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PerformanceView</name>
    <message>
        <source>See what runs at login and how your computer is doing right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login items (%1)</source>
        <extracomment>A section&apos;s title; %1 is how many login items there are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully read your login-item folder — this list may be incomplete. Check the folder&apos;s permissions and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully check login items — check their folders&apos; permissions and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing extra launches at login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System agents &amp; daemons (%1)</source>
        <extracomment>A section&apos;s title; %1 is how many system agents and services there are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully read one or more system launch-agent/daemon locations — this list may be incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t fully check this location.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled %1</source>
        <extracomment>A title after a login item was turned off; %1 is the item&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable “%1”?</source>
        <extracomment>The title of a confirmation; %1 is a login item&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its unit&apos;s enable links move to the Trash and can be restored. It won&apos;t start at next login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its autostart entry moves to the Trash and can be restored. It won&apos;t start at next login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t disable that item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It stops now, and its unit file moves to the Trash and can be restored. It won&apos;t start at next login.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrivacyCleanerView</name>
    <message>
        <source>Quit your browsers first so their data files aren&apos;t locked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browsing data goes to the Trash and can be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear browsing data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for browser history, cookies and caches you can clear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan browsers</source>
        <extracomment>A button: looks for the browsers&apos; private data.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking installed browsers…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleared — nothing left to remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No clearable browser data found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear selected</source>
        <extracomment>A button: moves the selected private data to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleared %1</source>
        <extracomment>A title after clearing; %1 is the space freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrivacyScanner</name>
    <message>
        <source>Cache</source>
        <extracomment>A kind of a browser&apos;s private data: its cache folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>A kind of a browser&apos;s private data (%1, &quot;History&quot;) and the browser profile it belongs to (%2, a folder name).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History &amp; Bookmarks</source>
        <extracomment>A kind of a browser&apos;s private data: the pages visited and the pages kept as bookmarks, in one database.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>A kind of a browser&apos;s private data: the pages visited.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cookies</source>
        <extracomment>A kind of a browser&apos;s private data: what sites stored to recognise the user.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrivilegedUninstall</name>
    <message>
        <source>Refused — not a recognized application bundle location.</source>
        <extracomment>Why an application is not moved to the Trash: it lies outside the folders applications are installed in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash folder couldn&apos;t be prepared for this application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The privileged move failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This application lies on a volume of its own and can&apos;t be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message>
        <source>Cannot run %1</source>
        <extracomment>%1 is the program that could not be started.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot wait for %1</source>
        <extracomment>%1 is the program whose end could not be waited for.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot watch %1</source>
        <extracomment>%1 is the running program whose output could not be waited for.</extracomment>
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
    <name>ProtectionView</name>
    <message>
        <source>Clear browsing data and keep an eye on threats.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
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
        <extracomment>The placeholder of the search field of the application list.</extracomment>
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
    <message>
        <source>%1 in %2</source>
        <extracomment>A file as a screen reader names it: %1 is its name, %2 the folder it lies in.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message>
        <source>OK</source>
        <extracomment>A button that closes a message.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect</source>
        <extracomment>Hover help of a category&apos;s select button, which deselects all of its items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <extracomment>How many items a junk category holds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>A button that closes a dialog or stops a scan without doing anything more.</extracomment>
        <translation type="unfinished"></translation>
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
        <source>Package-manager and build-tool caches (npm, pnpm, Yarn, Gradle, Maven, Go, Cargo) and downloaded models (Hugging Face, PyTorch, Whisper, GPT4All). Rebuilt or re-downloaded on demand — the next build is slower.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings, support files and Flatpak data folders still on disk for apps that are no longer installed and haven&apos;t been written to in 60 days. Off by default: unlike caches, nothing rebuilds these, so reinstalling the app later starts it fresh.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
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
        <source>Re-scan</source>
        <extracomment>A button: scans again.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <extracomment>A button: puts back what the last removal moved to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items go to the Trash and can be restored. Nothing is permanently deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <extracomment>A button: looks for junk again.
----------
A button that starts the search for duplicates.
----------
A button that starts the search for large files.
----------
The File menu&apos;s command when the screen shown has no scan.
----------
The chooser&apos;s button that scans the folder chosen.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All clean</source>
        <extracomment>A title: nothing is left to clean.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan again</source>
        <extracomment>A button: starts the scan again.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <extracomment>A button: puts away the offer to undo; what was moved stays in the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss (the items stay in the Trash)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>A button: clears the selection.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 free of %2</source>
        <extracomment>%1 of the disk&apos;s %2 is free; both are sizes such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <extracomment>The legend&apos;s entry for the disk&apos;s free space.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage</source>
        <extracomment>A tile&apos;s title: the disk&apos;s space.
----------
The title of the sidebar&apos;s gauge of the disk space used on the home folder&apos;s volume.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <extracomment>A tile&apos;s title: the computer&apos;s memory (RAM) in use.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <extracomment>A tile&apos;s title: the battery&apos;s health.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>%1 is a size, as &quot;1.5 MB&quot;.
----------
A button; %1 is the size of the selected items, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) selected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) in Trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 found</source>
        <extracomment>%1 is the size of everything found, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1</source>
        <extracomment>%1 is the space the last removal freed, as &quot;1.5 MB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <extracomment>A button that chooses another folder to search.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders your user may not read are skipped, so some files may be missing here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <extracomment>Stands for a size not yet measured.
----------
Shown in place of a size when there is nothing to remove.
----------
Shown in place of a reading that is not known.
----------
Shown in place of a share that is not known.
----------
Shown in place of a folder&apos;s size when nothing in it could be measured.
----------
Shown in place of a figure that is not known.
----------
Shown in place of the disk&apos;s figures when its size could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <extracomment>%1 is the application&apos;s version.
----------
%1 is the program&apos;s version number, as &quot;1.4.0&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders couldn&apos;t be read, or there were more matches than Quillmere shows — this list may be incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in Trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>What a screen reader says for an Explore card: its title (a module&apos;s name) and its line.
----------
%1 is an application&apos;s name, %2 why it was not removed.
----------
A line of the failures of a clean: %1 is the item&apos;s name, %2 why it could not be moved.
----------
An error: %1 says what failed (often with a path), %2 is the C library&apos;s description of the error.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 used</source>
        <extracomment>%1 of the machine&apos;s %2 of memory is in use; both are sizes such as &quot;8 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>The disk&apos;s used space of its size: &quot;120 GB of 500 GB&quot;.
----------
%1 of %2 is in use; both are sizes such as &quot;8 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <extracomment>Shown while the computer&apos;s health is being measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere can only remove what your user may change: fixing that folder&apos;s permissions lets it remove items like this for you next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <extracomment>The crumb of the user&apos;s home folder.
----------
Where a leftover was found: the user&apos;s home folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <extracomment>The administrator&apos;s prompt for a maintenance command was dismissed.
----------
The administrator&apos;s prompt was dismissed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <extracomment>The menu item that opens the About panel, and the panel&apos;s title as a screen reader reads it.
----------
A menu command: shows the program&apos;s version and credits.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1</source>
        <extracomment>A share below one percent; %1 is &quot;1%&quot; as the reader&apos;s locale writes it (&quot;1 %&quot;, &quot;١٪&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder does not answer. Choose another folder, or scan again once its share answers.</source>
        <extracomment>Said where a search would start when the folder chosen (a network share, say) did not answer in time, so nothing was searched.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threats found by the malware scan are still on your computer.</source>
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
    <name>SmartScanExploreSection</name>
    <message>
        <source>See what&apos;s filling your disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n large file(s) found</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in duplicate copies</source>
        <extracomment>%1 is a size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find large files and duplicate copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No threats found · %1</source>
        <extracomment>%1 says when the last malware scan ran, such as &quot;2 hours ago&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) flagged</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No cloud drive set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stored locally</source>
        <extracomment>%1 is a size, such as &quot;1.2 GB&quot;, of cloud files that have a local copy.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free up space used by cloud files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explore</source>
        <extracomment>A section title: cards that lead to other modules.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartScanGlanceSection</name>
    <message>
        <source>Your computer at a glance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health</source>
        <extracomment>A tile&apos;s title: the computer&apos;s health score.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartScanRecommendationsSection</name>
    <message>
        <source>Recommended for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re all caught up — no issues need fixing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartScanView</name>
    <message>
        <source>scanning</source>
        <extracomment>Under the scan ring while the scan runs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>just cleaned</source>
        <extracomment>Under the scan ring right after a clean.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all clean</source>
        <extracomment>Under the scan ring when nothing was found.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning your computer…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan complete</source>
        <extracomment>A title: the scan has finished and found junk.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking through caches, logs and saved state</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Freed %1 · %n item(s) moved to the Trash</source>
        <extracomment>%1 is the space freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found · %n item(s)</source>
        <extracomment>%1 is the size of everything found, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to clean right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean</source>
        <extracomment>A button: moves the selected junk to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere scans only what your user may read, so folders closed to it are left out of this scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything found in this scan was cleaned. Use Undo below if you didn&apos;t mean to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your computer is tidy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No reclaimable junk found in caches, logs or saved state.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 found</source>
        <extracomment>The scan ring&apos;s centre after a scan, one sentence: %1 is the figure of the size found (&quot;133.7&quot;), drawn large on a line of its own; %2 its unit (&quot;GB&quot;). Words before %1 are drawn small above the figure, words after it small below (&quot;133.7&quot; over &quot;GB found&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything found in this scan was cleaned.</source>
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
    <name>SpaceLensView</name>
    <message>
        <source>A live map of what&apos;s using your disk. The bigger the bubble, the more space — click to dive in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <extracomment>A button: goes up to the enclosing folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected items go to the Trash and can be restored. Nothing is permanently deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring %1…</source>
        <extracomment>%1 is the name of the folder being measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder can&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere doesn&apos;t have permission to measure its contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All items moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Undo below to restore them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Measuring… %1 of %n items</source>
        <extracomment>%1 is how many of the %n items are measured so far.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>These folders can&apos;t be measured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere may not read them. Check their permissions to see what&apos;s using space here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n selected across this scan</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Review &amp; Remove</source>
        <extracomment>A button: shows the chosen files and folders for a last look before they go to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder does not answer</source>
        <extracomment>The space lens&apos;s title when the folder shown (a network share, say) did not answer in time, so nothing of it was measured.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It may lie on a share that stopped answering. Choose another folder, or try again later.</source>
        <extracomment>The space lens&apos;s note under &quot;This folder does not answer&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was moved or deleted after it was chosen. Choose another folder to analyze.</source>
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
    <message>
        <source>Protected — drill in to remove individual items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpokenNote</name>
    <message>
        <source>%1, %2</source>
        <extracomment>Two texts of one place read one after the other by a screen reader: %1 is the first, %2 the second (&quot;Freed 12 KB, 3 items in Trash&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemSnapshot</name>
    <message>
        <source>%1/s</source>
        <extracomment>A transfer rate: %1 is a size (&quot;1.5 MB&quot;), moved every second.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemdUnit</name>
    <message>
        <source>Not a unit file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabPicker</name>
    <message>
        <source>Malware</source>
        <extracomment>A tab&apos;s title: the page that scans for malware.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <extracomment>A tab&apos;s title: the page that clears browsers&apos; private data.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatCleanup</name>
    <message>
        <source>%1: couldn&apos;t be stopped, so it was left in place. %2</source>
        <extracomment>A login item that was left in place; %1 names it, %2 says why it could not be stopped.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your service manager still has the removed services loaded. %1</source>
        <extracomment>The user&apos;s service manager could not forget the removed services; %1 says why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your service manager doesn&apos;t know the services put back yet. %1</source>
        <extracomment>After an undo the user&apos;s service manager could not read the services put back; %1 says why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was put back but didn&apos;t start again. %2</source>
        <extracomment>A service of the user&apos;s that ran before the removal did not start again after its undo; %1 is its name, %2 says why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 didn&apos;t start again. %2</source>
        <extracomment>A service of the user&apos;s that ran before a removal changed it did not start again; %1 is its name, %2 says why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatFindings</name>
    <message>
        <source>Launch item</source>
        <extracomment>Where a threat was found: a program started at login or by the system.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Support</source>
        <extracomment>Where a threat was found: a folder where applications keep their data.</extracomment>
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
    <message>
        <source>corroborated</source>
        <extracomment>A mark on a finding that more than one detection method confirmed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>test file</source>
        <extracomment>A mark on a finding that is a harmless test file made to trigger scanners.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <extracomment>A button: removes this threat (a system item, through the administrator).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this system item with administrator rights: unloads its background service and deletes it and its launch settings. Can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System location — Quillmere can&apos;t move it to the Trash without admin rights. Show it in your file manager to remove it yourself with administrator rights.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside the folders Quillmere moves to the Trash from — show it in your file manager and remove it there.</source>
        <extracomment>Help on the reveal button of a detected item in the user&apos;s home folder that Quillmere can&apos;t move to the Trash.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatSignature</name>
    <message>
        <source>Suspicious</source>
        <extracomment>A threat&apos;s severity, the mildest of three.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adware</source>
        <extracomment>A threat&apos;s severity: unwanted advertising software.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malware</source>
        <extracomment>A threat&apos;s severity, the gravest of three.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolSwitch</name>
    <message>
        <source>Large &amp; Old</source>
        <extracomment>A tab&apos;s title: the finder of large and long-unused files.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicates</source>
        <extracomment>A tab&apos;s title: the duplicate file finder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>No Trash can be made on this item&apos;s volume: the volume is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Trash can be made on this item&apos;s volume: its top folder can&apos;t be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash on this item&apos;s volume isn&apos;t a folder of this user&apos;s own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash isn&apos;t a folder of this user&apos;s own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash of this item&apos;s volume lies on another mount, so moving the item there would mean copying it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This item is the top folder of a mounted volume and can&apos;t be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrashCard</name>
    <message>
        <source>Permanently delete everything in the Trash to reclaim disk space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash</source>
        <extracomment>The title of the card of the Trash folder.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <extracomment>A button: deletes everything in the Trash for good.</extracomment>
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
        <extracomment>%1 is an application&apos;s name.</extracomment>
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
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <extracomment>The row of the application itself among the items an uninstall removes.</extracomment>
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
        <source>Quitting %1…</source>
        <extracomment>%1 is the name of the application asked to quit.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit &amp; Uninstall</source>
        <extracomment>A button: quits the running application, then removes it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall</source>
        <extracomment>A button: removes the application and its selected leftovers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected leftover files of %1 go to the Trash and can be restored. The app itself stays installed.</source>
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and its selected leftover files go to the Trash and can be restored.</source>
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall %1?</source>
        <extracomment>The title of a confirmation; %1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is owned by the system or its package manager. Quillmere will ask for your admin password, then move it and its selected leftovers to the Trash. You can restore them from the Trash.</source>
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall (asks for password)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was installed by snapd, so Quillmere can&apos;t move it to the Trash. Uninstall moves its selected leftovers to the Trash; remove the app itself in the software centre.</source>
        <extracomment>%1 is an application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserServiceManager</name>
    <message>
        <source>%1 isn&apos;t a service&apos;s name.</source>
        <extracomment>%1 is a file name that does not read as a systemd unit&apos;s.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>systemctl couldn&apos;t be run.</source>
        <extracomment>Why a service of the user&apos;s could not be stopped: systemctl could not be started.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your service manager didn&apos;t answer or refused.</source>
        <extracomment>Why a service of the user&apos;s could not be stopped or forgotten.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>YaraPattern</name>
    <message>
        <source>Invalid hex token &apos;%1&apos;</source>
        <extracomment>An error in a malware definition; %1 is the piece of the pattern that is not hexadecimal.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected a pattern object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown pattern type &apos;%1&apos;</source>
        <extracomment>An error in a malware definition; %1 is the pattern&apos;s type as written.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>YaraRule</name>
    <message>
        <source>Expected a rule object.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::ApplicationsViewModel</name>
    <message>
        <source>%1 and %2</source>
        <extracomment>%1 and %2 are the names of the two applications uninstalled.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Freed %1 — %n item(s) in Trash</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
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
        <extracomment>The scan&apos;s progress line before anything is measured.</extracomment>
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
    <message>
        <source>Some trash folders on other disks couldn&apos;t be read.</source>
        <extracomment>The Trash card when a trash folder of another disk could not be listed and the others hold nothing.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) · %1 — frees space permanently. Some trash folders on other disks couldn&apos;t be read.</source>
        <extracomment>%1 is the size of what the readable trash folders hold, such as &quot;1.2 GB&quot;.</extracomment>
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
        <extracomment>Shown while local copies of cloud files are removed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed %1 locally</source>
        <extracomment>%1 is the size freed, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freed up to %1 locally</source>
        <extracomment>%1 is a size, such as &quot;1.2 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing local copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 selected to free locally</source>
        <extracomment>%1 is how many items are selected.</extracomment>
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
        <extracomment>Shown while the duplicate search runs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::FolderChooserDialog</name>
    <message>
        <source>Reading…</source>
        <extracomment>Said in the folder chooser&apos;s list while it reads the folder shown.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder at this place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmere can&apos;t read this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not every folder inside is shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folders inside.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder does not answer.</source>
        <extracomment>Said in the folder chooser&apos;s list when the folder shown (a network share, say) did not answer in time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::FolderFirstRead</name>
    <message numerus="yes">
        <source>%n folder(s) did not answer and were left out.</source>
        <extracomment>Shown beside a scan&apos;s result (Space Lens, Large &amp; Old, Duplicates) when folders inside the chosen one, on a network share say, stopped answering during the scan; they are not in the result.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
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
        <extracomment>The battery tile&apos;s value on a computer without a battery.</extracomment>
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
        <source>Up %1 · %2</source>
        <extracomment>%1 is how long the system has been up, such as &quot;3d 4h&quot;; %2 the system&apos;s name and version.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::MaintenanceRunner</name>
    <message>
        <source>Not installed</source>
        <extracomment>The background helper&apos;s state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs approval</source>
        <extracomment>The background helper&apos;s state: it waits for the administrator&apos;s approval.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helper installed</source>
        <extracomment>The background helper&apos;s state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable</source>
        <extracomment>The background helper&apos;s state: it cannot be used on this system.</extracomment>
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
        <extracomment>%1 is the action that ran, %2 what it did.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✕ %1 — %2</source>
        <extracomment>%1 is the action that failed, %2 why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions will ask for your password each time. The silent background helper needs systemd and an installed Quillmere. %1</source>
        <extracomment>%1 is why the helper is unavailable, one or two sentences of their own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dropping the page cache failed (status %1).</source>
        <extracomment>Freeing memory failed; %1 is the command&apos;s exit status, a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS cache flushed (the name service cache daemon was not reached)</source>
        <extracomment>The resolver&apos;s cache was flushed, but the name service cache daemon (nscd) could not be told.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The DNS cache couldn&apos;t be flushed.</source>
        <extracomment>Flushing the DNS cache failed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maintenance scripts couldn&apos;t be started.</source>
        <extracomment>The maintenance scripts could not be started on this system (no service manager, or run-parts missing).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A maintenance script failed (status %1).</source>
        <extracomment>A maintenance script failed; %1 is the first failure&apos;s exit status, a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background helper doesn&apos;t know this action.</source>
        <extracomment>The helper did not know the action it was asked to run (an older helper).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 (stopped after %n second(s))</source>
        <extracomment>An action&apos;s outcome when it was stopped at its time limit: %1 is the outcome, %n the limit in seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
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
    <message numerus="yes">
        <source>%n detected item(s) couldn&apos;t be stopped, so they were left in place:
%1</source>
        <extracomment>%1 is the first of them with why it could not be stopped. English says &quot;it was&quot; for one: its forms are written in its catalogue.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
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
    <message>
        <source>%1 (program missing)</source>
        <extracomment>A login item&apos;s program that is no longer there; %1 is the program as the item names it.</extracomment>
        <translation type="unfinished"></translation>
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
    <name>qm::SpaceLensViewModel</name>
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
        <source>%1 / %2</source>
        <extracomment>%1 of the disk&apos;s %2 is in use; both are sizes such as &quot;120 GB&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SystemCardFigures</name>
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
        <extracomment>A bar&apos;s title: the processor&apos;s load.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk</source>
        <extracomment>A bar&apos;s title: the disk&apos;s space in use.</extracomment>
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
        <source>CPU cores</source>
        <extracomment>A tile&apos;s title: how many processor cores the computer has.</extracomment>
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
        <source>Battery temp</source>
        <extracomment>A tile&apos;s title: the battery&apos;s temperature.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thermal</source>
        <extracomment>The machine&apos;s thermal state.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uptime</source>
        <extracomment>A tile&apos;s title: how long the computer has run since it started.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <extracomment>Free memory.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qm::SystemThreatRemoval</name>
    <message>
        <source>Couldn&apos;t determine what to remove for this item — use Reveal to show it in your file manager and remove it manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wasn&apos;t removed — administrator approval was cancelled.</source>
        <extracomment>The administrator&apos;s prompt for a system item&apos;s removal was dismissed; %1 is the threat&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wasn&apos;t removed — removing it needs an administrator&apos;s approval, which wasn&apos;t given.</source>
        <extracomment>No administrator approved a system item&apos;s removal (a wrong password, or nobody could be asked); %1 is the threat&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused — %1 runs software that its package installed and vouches for. Remove it manually if you&apos;re sure.</source>
        <extracomment>%1 is the name of a file an installed package put on the system.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused — %1 may be software that a package installed: the package records could not be read in full. Remove it manually if you&apos;re sure.</source>
        <extracomment>%1 is the name of a file that may be one an installed package put on the system.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 was removed only in part: %n file(s) couldn&apos;t be removed (%2).</source>
        <extracomment>Some files of a system item could not be removed: %1 is the threat&apos;s name, %2 the helper&apos;s own list of what failed and why (in English); %n how many files failed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Refused — %n file(s) outside the system locations Quillmere may remove from.</source>
        <extracomment>A removal the helper refused: %n of the item&apos;s files lie outside the system folders it may remove from.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Refused — a path leads outside the system locations Quillmere may remove from.</source>
        <extracomment>A removal the helper refused: a folder on the way is a link that leads elsewhere.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused — too many files in one request.</source>
        <extracomment>A removal the helper refused: the request named more files than it takes at once.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wasn&apos;t removed — there was nothing to remove.</source>
        <extracomment>A removal that named nothing the helper could remove; %1 is the threat&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Removed %n item(s). The process may still be running until it exits or the computer restarts — it won&apos;t launch again automatically.</source>
        <extracomment>After a system item&apos;s removal whose service could not be stopped; %n is how many files were removed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Refused — %n file(s) with a name Quillmere will not act on.</source>
        <extracomment>A removal the helper refused: %n of the item&apos;s files have a name holding a control or text direction character, which could make it read as another name.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qm::TrashSession</name>
    <message>
        <source>Nothing came back from the Trash</source>
        <extracomment>Said to a screen reader after an undo that moved nothing back to its place.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Put back %n item(s) from the Trash</source>
        <extracomment>Said to a screen reader after an undo: %n items went back to their places.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Put back %n item(s) from the Trash (%1)</source>
        <extracomment>Said to a screen reader after an undo: %n items went back to their places; %1 is their size (&quot;1.2 MB&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
