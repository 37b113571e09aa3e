// Start values of the shared state, the fonts of ProgramPrefs and the trigram table.
#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "core/trigramClass.h"
#include "platform/Fonts.h"
#include "platform/SQLDatabase.h"

#include <array>

namespace M_globals {

int gapLengthFor(int yangLength, int yinGapPercent) { return Int((yangLength * yinGapPercent) / 100.0); }

int yinLengthFor(int yangLength, int gapLength) { return Int((yangLength - gapLength) / 2.0); }

void setStartValues() {
    Used_textsizeTitle = 12;
    Used_BackgroundColor = RGB(255, 255, 255);
    default_yangLength = 50;
    default_YinGapPercent = 20;
    Default_HexSpacing = 3;
    Default_HexWidth = 5;
    default_upperTriColor = RGB(30, 30, 200);
    default_lowertriColor = RGB(30, 100, 100);
    Used_upperTricolor = default_upperTriColor;
    Used_lowerTriColor = default_lowertriColor;
    Used_yangLength = default_yangLength;
    Used_YinGapPercent = default_YinGapPercent;
    Used_HexSpacing = Default_HexSpacing;
    Used_HexWidth = Default_HexWidth;
    Used_GapLength = gapLengthFor(Used_yangLength, Used_YinGapPercent);
    Used_YinLength = yinLengthFor(Used_yangLength, Used_GapLength);

    firsttosixth.assign(7, QString());
    for (int k = 1; k <= 6; ++k) firsttosixth[static_cast<size_t>(k)] = lineOrdinal(k);

    TableHex = "ENGLISH_DEFAULT";
    TableTri = "TRIGRAMS_DEFAULT";
}

void makeTrigramObjects() {
    if (tridata.empty()) tridata.resize(1);
    while (tridata.size() < 8) tridata.push_back(nullptr);
    for (auto& trigram : tridata)
        if (!trigram) trigram = std::make_shared<trigramClass>();
}

bool fontavailable(const QString& name) { return fontInstalled(name); }

void LoadPrefs() {
    if (!db) return;
    auto prefs = db->SQLSelect("Select * from ProgramPrefs");
    // A failed select or an empty table keeps the current fonts.
    if (!prefs || prefs->isEOF()) return;
    QString* fonts[] = {&font_above, &font_title, &font_judgement, &font_short, &font_sixnines, &font_text};
    using namespace PrefsColumn;
    const char* columns[] = {FontAbove, FontTitle, FontJudgement, FontShort, FontSixnines, FontText};
    for (int i = 0; i < 6; ++i) {
        // A name stored with the foundry Qt once added counts as its plain family.
        const QString stored = plainFamily(prefs->Field(columns[i]).StringValue());
        *fonts[i] = fontavailable(stored) ? stored : font_system;
    }
    prefs->Close();
}

Outcome<void> writeFirstPrefsRow(const std::vector<std::pair<QString, QString>>& values, const QString& notDone) {
    if (!db || !db->isConnected()) return {};
    // The row found and written in one transaction that holds the file: no other program's write
    // comes between, and a write the engine or a trigger of the file undid leaves nothing.
    SQLTransaction writing(*db, true);
    if (!writing.begun()) return databaseFailed(notDone, writing.begun().failure());
    // The first row, as LoadPrefs reads it, with its key.
    auto prefs = db->SelectRows("ProgramPrefs", "LIMIT 1");
    if (!prefs) return databaseFailed(notDone, prefs.failure());
    prefs->MoveFirst();
    if (prefs->isEOF()) return Failure{notDone, "The table ProgramPrefs has no row to store the settings in."};
    prefs->Edit();
    for (const auto& [column, value] : values) prefs->Field(column).setStringValue(value);
    Outcome<void> written = prefs->Update();
    if (written) written = writing.Commit();
    if (!written) return databaseFailed(notDone, written.failure());
    prefs->Close();
    return {};
}

void loadtritable(const QString& table) {
    makeTrigramObjects();
    if (!db) return;
    auto rows = db->SQLSelect(TableCodes::codedRows(table, 1));
    if (!rows) return;
    // Each object takes the row the program uses for its number, the rows in any order; an object
    // whose number has no row keeps no texts of another table's.
    std::array<bool, 8> filled{};
    TableCodes::UsedRows used(1);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        const std::optional<int> n = used.code(*rows);
        if (!n) continue;
        filled[static_cast<size_t>(*n)] = true;
        trigramClass& trigram = *tridata[static_cast<size_t>(*n)];
        trigram.number = *n;
        trigram.name = rows->Field(TextColumn::Name).StringValue();
        trigram.adjective = rows->Field(TextColumn::Adjective).StringValue();
        trigram.animal = rows->Field(TextColumn::Animal).StringValue();
        trigram.attribute = rows->Field(TextColumn::Attribute).StringValue();
        trigram.body = rows->Field(TextColumn::Body).StringValue();
        trigram.direction = rows->Field(TextColumn::Direction).StringValue();
        trigram.family = rows->Field(TextColumn::Family).StringValue();
        trigram.noun = rows->Field(TextColumn::Noun).StringValue();
        trigram.verb = rows->Field(TextColumn::Verb).StringValue();
    }
    rows->Close();
    for (int n = 0; n < 8; ++n)
        if (!filled[static_cast<size_t>(n)]) {
            trigramClass& trigram = *tridata[static_cast<size_t>(n)];
            trigram = trigramClass();
            trigram.number = n;
        }
}

}  // namespace M_globals
