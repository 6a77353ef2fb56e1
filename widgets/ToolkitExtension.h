// Helpers over the toolkit's widgets.
#pragma once

class UILabel;

class ToolkitExtension {
  public:
    // Remembers the text id in the label's LanguageApply (when it has one) and
    // shows the id's text.
    static void SetLanguage(UILabel* label, int languageCode);
};
