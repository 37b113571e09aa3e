#pragma once
// What Qt writes to the terminal goes there as Qt writes it, except for three notices of Qt 6.4
// that no call of Qt's lets a program avoid and that tell the user nothing the program does not:
//  - "OpenType support missing for <font>, script <n>": Qt's font matching tries the font asked
//    for before any other with a text of a script that needs OpenType shaping (the scripts of
//    India, Syriac, Thaana, Khmer, N'Ko), and says so for each font without that script's tables
//    that it tries, before it draws with one that has them (or with boxes where none has); a font
//    is asked for by its family first, whatever the script of the text.
//  - "QPageSetupDialog: Cannot be used on non-native printers": Qt's page setup dialog says it of
//    the PDF printer Qt gives where no printer is installed, and sets up that printer all the same.
//  - "PulseAudioService: pa_context_connect() failed": Qt's audio where no sound server runs,
//    which speech then reports to the user in its message.
// Installs the program's message handler before the one in place, which gets every other message.
void leaveOutNoticesOfQt();
