<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UiTranslationsTest</name>
    <message>
        <source>Scan</source>
        <translation>Qt scannt</translation>
    </message>
</context>
</TS>
