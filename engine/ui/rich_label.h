#pragma once
// A text label that also shows pictures of a sprite sheet inline: "<sprite=3>" (or
// "<sprite index=3>") stands for picture 3 of spriteSheet. The text is read as runs of plain text
// and sprite pictures, in order; anything else in angle brackets is plain text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text.h"

namespace sg {

struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;      // for Text runs
    int spriteIndex = -1;  // for Sprite runs
    bool operator==(const TextRun& o) const {
        return kind == o.kind && text == o.text && spriteIndex == o.spriteIndex;
    }
};

class RichLabel : public Text {
public:
    static constexpr std::string_view kTypeName = "RichLabel";
    // Sprite sheet name under content/sprites; its pictures are numbered from 0.
    std::string spriteSheet;

    // The runs of the current text (parsed again when the text has changed).
    const std::vector<TextRun>& Runs() const;
    // The runs of any text.
    static std::vector<TextRun> Parse(std::string_view text);

    void Fields(FieldVisitor& v) override;

private:
    mutable std::string parsedText;
    mutable std::vector<TextRun> runs;
    mutable bool parsed = false;
};

}  // namespace sg
