#pragma once

#include "engine/FriendWord.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLineEdit;
namespace controls {
class SpokenLabel;
}

// "Загадать слово": one player types the word for the other in a field that
// hides it, and a hint if they like. OK takes a word that can be played; for
// any other the box stays open and says why, so the word can be mended.
class FriendWordBox : public QDialog {
    Q_OBJECT
public:
    explicit FriendWordBox(QWidget* owner = nullptr);

    QLineEdit* WordEdit = nullptr;
    QLineEdit* HintEdit = nullptr;
    controls::SpokenLabel* Refusal = nullptr;  // why the word typed cannot be played
    QDialogButtonBox* Buttons = nullptr;

    // The word taken by OK; nullopt until then.
    const std::optional<FriendWord>& Word() const { return FWord; }

    void accept() override;

private:
    std::optional<FriendWord> FWord;
};
