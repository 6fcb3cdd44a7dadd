#pragma once
// The colour dialog behind the "Farbe" buttons of the settings dialogs (FarbeWaehlen): it starts
// from a colour and gives back the colour it ends with; a cancelled dialog gives back the colour
// it started from. Colours are 0x00BBGGRR. The program uses QColorDialog; tests answer with a fake.
#include <cstdint>

class QWidget;

namespace settings::dialogs {

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // Shows the colour dialog over `owner`, starting from `farbe`; the chosen colour, or `farbe`
    // when the user cancels.
    virtual int32_t FarbeWaehlen(int32_t farbe, QWidget* owner) = 0;
};

// The colour dialog of Qt, modal over its owner.
class QtColourChooser : public ColourChooser {
public:
    int32_t FarbeWaehlen(int32_t farbe, QWidget* owner) override;
};

} // namespace settings::dialogs
