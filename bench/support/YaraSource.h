#pragma once

// A pattern rule of the malware definitions as yara's rule source, for the benchmarks that run yara
// beside the rule engine on the same rules. Benchmarks only.

#include "core/malware/YaraRule.h"

#include <cstdio>
#include <string>

namespace qm::bench {

// `rule` as one yara rule: its patterns as $p0, $p1, ... and its condition with the file-size bounds.
// Texts are written as they are: the benchmarks' rules hold printable text without quotes or
// backslashes, so nothing needs escaping.
inline std::string yaraSource(const YaraRule& rule)
{
    std::string out = "rule " + rule.name.toStdString() + " {\n  strings:\n";
    for (std::size_t i = 0; i < rule.patterns.size(); ++i) {
        const YaraPattern& p = rule.patterns[i];
        out += "    $p" + std::to_string(i) + " = ";
        if (p.kind() == YaraPattern::Kind::hex) {
            out += "{";
            for (const HexByte& b : p.bytes()) {
                char token[4];
                std::snprintf(token, sizeof token, " %02X", unsigned(b.value()));
                out += b.isWildcard() ? " ??" : token;
            }
            out += " }";
        } else {
            // Printable text without quotes or backslashes, so nothing needs escaping.
            out += '"';
            out += p.text().toStdString();
            out += '"';
            if (p.wide())
                out += " ascii wide";
            if (p.nocase())
                out += " nocase";
        }
        out += "\n";
    }
    const YaraCondition& c = rule.condition;
    out += "  condition:\n    ";
    out += c.quantifier == YaraCondition::Quantifier::any   ? std::string("any of them")
           : c.quantifier == YaraCondition::Quantifier::all ? std::string("all of them")
                                                            : std::to_string(*c.count) + " of them";
    if (c.minFileSize)
        out += " and filesize >= " + std::to_string(*c.minFileSize);
    if (c.maxFileSize)
        out += " and filesize <= " + std::to_string(*c.maxFileSize);
    return out + "\n}\n";
}

} // namespace qm::bench
