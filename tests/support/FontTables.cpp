#include "support/FontTables.h"

#include <QFile>

namespace FontTables {

namespace {

// Big-endian numbers appended to a byte array.
struct Writer {
    QByteArray bytes;
    Writer& u16(quint32 v) {
        bytes.append(char(v >> 8)).append(char(v));
        return *this;
    }
    Writer& u32(quint32 v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Writer& tag(const char* t) {
        bytes.append(t, 4);
        return *this;
    }
    qsizetype size() const { return bytes.size(); }
    void patch16(qsizetype at, quint32 v) {
        bytes[at] = char(v >> 8);
        bytes[at + 1] = char(v);
    }
};

quint32 read16(const QByteArray& b, qsizetype at) { return quint32(quint8(b[at])) << 8 | quint8(b[at + 1]); }
quint32 read32(const QByteArray& b, qsizetype at) { return read16(b, at) << 16 | read16(b, at + 2); }

// The number of glyphs of a font, from its maximum profile; 0 when it has none.
quint32 glyphCount(const QByteArray& font) {
    for (quint32 i = 0, n = read16(font, 4); i < n; ++i)
        if (font.mid(12 + 16 * i, 4) == "maxp") return read16(font, read32(font, 12 + 16 * i + 8) + 4);
    return 0;
}

// A substitution table with one lookup of `type` (the subtable given) under the feature `feature`,
// for the default script and Latin.
QByteArray substitutionTable(const char* feature, quint32 type, const QByteArray& subtable) {
    Writer w;
    w.u32(0x00010000).u16(10).u16(36).u16(50);
    // Scripts at 10: DFLT and latn share one script with a default language of feature 0.
    w.u16(2).tag("DFLT").u16(14).tag("latn").u16(14);
    w.u16(4).u16(0).u16(0).u16(0xFFFF).u16(1).u16(0);
    // Features at 36.
    w.u16(1).tag(feature).u16(8).u16(0).u16(1).u16(0);
    // Lookups at 50.
    w.u16(1).u16(4).u16(type).u16(0).u16(1).u16(8);
    w.bytes += subtable;
    return w.bytes;
}

// A glyph class definition that starts at glyph 0xFFF0 and lists 256 glyphs, all of class 3 (marks):
// it runs 240 glyphs past the last glyph there can be.
QByteArray glyphClassesPastTheEnd() {
    Writer w;
    w.u32(0x00010000).u16(12).u16(0).u16(0).u16(0);
    w.u16(1).u16(0xFFF0).u16(256);
    for (int i = 0; i < 256; ++i) w.u16(3);
    return w.bytes;
}

// A chained context by classes covering every glyph number, with `rules` rules each looking back at
// a class of a definition of `ranges` ranges, every range empty (its first glyph after its last).
QByteArray chainedContextOfManyRanges(quint32 ranges, quint32 rules) {
    Writer w;
    w.u16(2).u16(0).u16(0).u16(0).u16(0).u16(1).u16(0);  // offsets patched below
    w.patch16(2, w.size());
    w.u16(2).u16(1).u16(0).u16(0xFFFE).u16(0);
    w.patch16(12, w.size());
    w.u16(rules);
    for (quint32 i = 0; i < rules; ++i) w.u16(2 + 2 * rules + 10 * i);
    for (quint32 i = 0; i < rules; ++i) w.u16(1).u16(1 + i % ranges).u16(1).u16(0).u16(0);
    w.patch16(4, w.size());
    w.u16(2).u16(ranges);
    for (quint32 i = 0; i < ranges; ++i) w.u16(0x8001 + 2 * i).u16(0x8000 + 2 * i).u16(1 + i);
    return w.bytes;
}

// Ligatures: every glyph starts the same set of `count` ligatures, each of two glyphs with a
// second glyph of its own.
QByteArray ligaturesOfEveryGlyph(quint32 glyphs, quint32 count) {
    Writer w;
    w.u16(1).u16(0).u16(glyphs);
    const qsizetype offsets = w.size();
    for (quint32 i = 0; i < glyphs; ++i) w.u16(0);
    w.patch16(2, w.size());
    w.u16(2).u16(1).u16(0).u16(glyphs - 1).u16(0);
    const qsizetype set = w.size();
    for (quint32 i = 0; i < glyphs; ++i) w.patch16(offsets + 2 * i, set);
    w.u16(count);
    for (quint32 i = 0; i < count; ++i) w.u16(2 + 2 * count + 6 * i);
    for (quint32 i = 0; i < count; ++i) w.u16(1).u16(2).u16(1 + i % (glyphs - 1));
    return w.bytes;
}

QByteArray tableOf(const QByteArray& font, const QByteArray& tag) {
    for (quint32 i = 0, n = read16(font, 4); i < n; ++i)
        if (font.mid(12 + 16 * i, 4) == tag) return font.mid(read32(font, 12 + 16 * i + 8), read32(font, 12 + 16 * i + 12));
    return {};
}

}  // namespace

QByteArray dejaVuSans() {
    QFile file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withTables(const QByteArray& font, const std::map<QByteArray, QByteArray>& tables) {
    QByteArray out = font;
    for (quint32 i = 0, n = read16(font, 4); i < n; ++i) {
        const auto replaced = tables.find(font.mid(12 + 16 * i, 4));
        if (replaced == tables.end()) continue;
        while (out.size() % 4) out.append('\0');
        Writer entry;
        entry.u32(quint32(out.size())).u32(quint32(replaced->second.size()));
        out.replace(12 + 16 * i + 8, 8, entry.bytes);
        out += replaced->second;
    }
    return out;
}

QByteArray nameTable(const QString& family) {
    const QString names[] = {family, "Book", family, QString(family).remove(' ')};
    const quint32 ids[] = {1, 2, 4, 6};
    Writer w, strings;
    w.u16(0).u16(4).u16(6 + 12 * 4);
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = strings.size();
        for (const QChar c : names[i]) strings.u16(c.unicode());
        w.u16(3).u16(1).u16(0x409).u16(ids[i]).u16(quint32(strings.size() - at)).u16(quint32(at));
    }
    return w.bytes + strings.bytes;
}

std::vector<Malformed> malformedTables(const QByteArray& font) {
    const quint32 glyphs = glyphCount(font);
    const QByteArray positioning = tableOf(font, "GPOS");
    return {
        {"glyph classes past the last glyph", "GDEF", glyphClassesPastTheEnd()},
        {"a chained context of 8,000 class ranges", "GSUB",
         substitutionTable("calt", 6, chainedContextOfManyRanges(8000, 256))},
        {"8,000 ligatures from every glyph", "GSUB", substitutionTable("liga", 4, ligaturesOfEveryGlyph(glyphs, 8000))},
        {"a positioning table cut in half", "GPOS", positioning.left(positioning.size() / 2)},
    };
}

QByteArray fontWith(const QByteArray& font, const QByteArray& tag, const QByteArray& table, const QString& family) {
    return withTables(font, {{tag, table}, {"name", nameTable(family)}});
}

}  // namespace FontTables
