<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
