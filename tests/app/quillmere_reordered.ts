<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A French-like fixture catalogue for the tests of figures and sentences: units written after a
     no-break space, as French writes them, and sentences whose figure a translator moved to the end. -->
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Formatting</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
</context>
<context>
    <name>SmartScanView</name>
    <message>
        <source>%1 %2 found</source>
        <translation>Trouvé : %1 %2</translation>
    </message>
</context>
<context>
    <name>DiskView</name>
    <message>
        <source>%1 used</source>
        <translation>Utilisé : %1</translation>
    </message>
</context>
<context>
    <name>MacHealthView</name>
    <message numerus="yes">
        <source>%1 login item(s)</source>
        <translation>
            <numerusform>Au démarrage : %1 élément</numerusform>
            <numerusform>Au démarrage : %1 éléments</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanFailureNote</name>
    <message>
        <source>%1 %2</source>
        <translation>%2 — %1</translation>
    </message>
</context>
<context>
    <name>MapBubble</name>
    <message>
        <source>%1 — %2</source>
        <translation>%2 : %1</translation>
    </message>
</context>
</TS>
