#include "game/FriendWordBox.h"

#include "controls/SpokenText.h"
#include "platform/Cp1251.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Room for a word too long to play, so that it is refused with its reason
// rather than cut short unseen.
constexpr int kWordLimit = 64;
// The hint goes where the quiz's question goes, which shows about five lines
// of 25 letters.
constexpr int kHintLimit = 120;

QLabel* fieldLabel(const QString& caption, QLineEdit* field, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    return label;
}

}  // namespace

FriendWordBox::FriendWordBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FriendWordBox"));
    setWindowTitle(QStringLiteral("Загадать слово"));

    WordEdit = new QLineEdit(this);
    WordEdit->setObjectName(QStringLiteral("WordEdit"));
    // The other player may be looking: the word is never on the screen, and
    // Qt gives no copy of it either.
    WordEdit->setEchoMode(QLineEdit::Password);
    WordEdit->setMaxLength(kWordLimit);
    WordEdit->setAccessibleName(QStringLiteral("Загаданное слово"));
    WordEdit->setAccessibleDescription(QStringLiteral("Скрытое поле: набранные буквы не видны"));

    HintEdit = new QLineEdit(this);
    HintEdit->setObjectName(QStringLiteral("HintEdit"));
    HintEdit->setMaxLength(kHintLimit);
    HintEdit->setAccessibleName(QStringLiteral("Подсказка"));
    HintEdit->setAccessibleDescription(QStringLiteral("Необязательно; видна во время игры"));

    Refusal = new controls::SpokenLabel(this);
    Refusal->setObjectName(QStringLiteral("Refusal"));
    Refusal->setWordWrap(true);
    Refusal->setStyleSheet(QStringLiteral("color: #b00000;"));
    Refusal->setAccessibleName(QStringLiteral("Слово не подходит"));
    // Room for a reason of two lines, so that the box neither cuts it nor jumps.
    Refusal->setMinimumHeight(2 * Refusal->fontMetrics().lineSpacing());
    Refusal->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &FriendWordBox::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &FriendWordBox::reject);
    // The reason is for the word it was given for.
    connect(WordEdit, &QLineEdit::textEdited, this, [this] { Refusal->SetText(QString()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel(QStringLiteral("&Слово (3–17 букв, русских или английских), его не видно:"),
                                 WordEdit, this));
    layout->addWidget(WordEdit);
    layout->addWidget(fieldLabel(QStringLiteral("&Подсказка (можно не писать):"), HintEdit, this));
    layout->addWidget(HintEdit);
    layout->addWidget(Refusal);
    layout->addWidget(Buttons);
    setMinimumWidth(340);
    WordEdit->setFocus(Qt::OtherFocusReason);
}

void FriendWordBox::accept()
{
    const std::string typed = platform::ToCp1251(WordEdit->text());
    if (const std::string refusal = FriendWord::Refusal(typed); !refusal.empty()) {
        Refusal->SetText(QStringLiteral("Слово не подходит — ") + platform::FromCp1251(refusal));
        WordEdit->selectAll();
        WordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    FWord = FriendWord::Make(typed, platform::ToCp1251(HintEdit->text()));
    QDialog::accept();
}
