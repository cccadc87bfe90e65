/*
 * Writes a dialog template out as text, with a header line, then a line per item with its control
 * data in hex.
 */
#include "dialog_text.h"

#include <cstdio>

std::string DialogText(const modules::DialogTemplate &dialog)
{
    char line[160];
    std::snprintf(line, sizeof line, "type %u status %u focus 0x%X\n", dialog.type, dialog.status,
                  dialog.focusItem);
    std::string text = line;
    for (const modules::DialogItem &item : dialog.items) {
        std::snprintf(
            line, sizeof line, "%u \"%s\" style 0x%08X at %d,%d size %d,%d status %u data", item.id,
            item.windowClass.c_str(), item.style, item.x, item.y, item.cx, item.cy, item.status);
        text += line;
        for (BYTE b : item.controlData) {
            std::snprintf(line, sizeof line, " %02X", b);
            text += line;
        }
        // Appended directly, since snprintf would cut a long text to fit `line`.
        text += " \"" + item.text + "\"\n";
    }
    return text;
}
