<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>UiTranslationsTest</name>
    <message>
        <source>Scan</source>
        <translation>Durchsuchen</translation>
    </message>
</context>
</TS>
