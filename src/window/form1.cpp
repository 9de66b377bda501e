// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "accessibility.h"
#include "design.h"
#include "design_qt.h"
#include "palette.h"
#include "result_label.h"
#include "trial/trial.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <vector>

namespace {

// The face the answer field and both result labels share: the families are tried in the order
// design lists them, and the sans-serif hint picks a fallback when none is installed.
QFont resultFont()
{
    QStringList families;
    for (const char *family : design::ResultFontFamilies)
        families << QString::fromLatin1(family);
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(design::ResultFontPoints);
    font.setWeight(QFont::Bold);
    return font;
}

// Makes a child of the window, so Qt deletes it with the window, and sets its twip rectangle
// rounded to whole pixels.
template <typename Widget> Widget *place(QWidget *window, const char *name, design::TwipRect rect)
{
    auto *widget = new Widget(window);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(toQRect(design::pixels(rect)));
    return widget;
}

QPushButton *button(QWidget *window, const char *name, std::string_view caption,
                    design::TwipRect rect)
{
    auto *b = place<QPushButton>(window, name, rect);
    b->setText(toQString(caption));
    b->setAutoDefault(false);
    return b;
}

// The caption given to ResultLabel is what assistive technology reads before the label's text. An
// empty description, as the verdict gets, adds nothing to it.
QLabel *resultLabel(QWidget *window, const char *name, design::TwipRect rect, design::Rgb text,
                    const QString &caption, const QString &description)
{
    auto *label = new ResultLabel(caption, window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(toQRect(design::pixels(rect)));
    label->setAccessibleDescription(description);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(resultFont());
    setBackground(*label, design::Black);
    setTextColour(*label, text);
    return label;
}

} // namespace

// Picture1 is the only member the initialiser list builds, so its hundred cells exist before
// anything the body creates.
Form1::Form1(QWidget *parent) : QWidget(parent), Picture1(*this)
{
    installAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(design::WindowTitle));
    // Of fixed size: neither maximising nor resizing is offered, minimising and closing are.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Client size in pixels: (8724 + 7) / 15 = 582 wide, (6348 + 7) / 15 = 423 high.
    setFixedSize(design::pixels(design::ClientWidth), design::pixels(design::ClientHeight));
    setBackground(*this, design::WindowColour);

    // Created before the level buttons, so that they stand in front of it.
    Frame1 = place<EtchedGroupBox>(this, "Frame1", design::LevelFrame);
    Frame1->setTitle(toQString(design::LevelCaption));
    setBackground(*Frame1, design::WindowColour);

    // Only Start is usable at first; Stop and OK start disabled.
    cmd_start = button(this, "cmd_start", design::StartCaption, design::StartButton);
    cmd_stop = button(this, "cmd_stop", design::StopCaption, design::StopButton);
    cmd_stop->setEnabled(false);

    txt_Eingabe = place<QLineEdit>(this, "txt_Eingabe", design::AnswerField);
    txt_Eingabe->setAlignment(Qt::AlignCenter);
    txt_Eingabe->setMaxLength(design::AnswerLength);
    txt_Eingabe->setFont(resultFont());
    txt_Eingabe->setAccessibleName(toQString(design::AnswerName));
    txt_Eingabe->setAccessibleDescription(toQString(design::AnswerDescription));

    cmd_OK = button(this, "cmd_OK", design::OkCaption, design::OkButton);
    cmd_OK->setEnabled(false);

    // The verdict says all itself; the count is told what it counts.
    lbl_richtig = resultLabel(this, "lbl_richtig", design::VerdictLabel, design::WrongVerdict,
                              toQString(design::VerdictName), QString());
    lbl_Zahl = resultLabel(this, "lbl_Zahl", design::CountLabel, design::CountText,
                           toQString(design::CountName), toQString(design::CountDescription));

    // Each radio button's id is its level, 1 to 4, so idToggled hands deliverEventsTo the level
    // itself.
    levels = new QButtonGroup(this);
    std::array<QRadioButton *, 4> options{};
    for (int level = 1; level <= 4; ++level) {
        const QByteArray name = "Option" + QByteArray::number(level);
        // Level 2, for instance, stands at 1080 + 840 = 1920 twips, 128 pixels, from the left.
        auto *option = place<QRadioButton>(this, name.constData(), design::levelButton(level));
        option->setText(QString::number(level));
        levels->addButton(option, level);
        options[static_cast<std::size_t>(level - 1)] = option;
    }
    Option1 = options[0];
    Option2 = options[1];
    Option3 = options[2];
    Option4 = options[3];
    // This check happens before deliverEventsTo connects the group, so it sends no selectLevel to
    // the trial.
    Option1->setChecked(true);

    // Keyboard order: the cells in reading order, then the buttons, the levels (level 1 last),
    // the answer and OK. Labels and the frame never take focus.
    std::vector<QWidget *> chain;
    for (int i = 0; i < CellField::size(); ++i)
        chain.push_back(Picture1[i]);
    chain.insert(chain.end(),
                 {cmd_start, cmd_stop, Option2, Option3, Option4, Option1, txt_Eingabe, cmd_OK});
    // setTabOrder links each widget to the next in turn, which makes the chain follow the vector's
    // order.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

Form1::~Form1()
{
    // The trial may be gone before the controls are: none of them may reach it while they go.
    for (const QMetaObject::Connection &event : events_)
        disconnect(event);
}

// The connections are kept so that the destructor can cut them. With `this` as context, Qt also
// drops them once the window is gone. Each lambda holds the trial by reference, so the trial must
// outlive the connections.
void Form1::deliverEventsTo(Trial &trial)
{
    events_ = {
        connect(levels, &QButtonGroup::idToggled, this,
                [&trial](int level, bool checked) {
                    // idToggled fires for the button that was unchecked as well as for the one
                    // that was checked; only the checked one names the new level.
                    if (checked)
                        trial.selectLevel(level);
                }),
        connect(cmd_start, &QPushButton::clicked, this, [&trial] { trial.start(); }),
        connect(cmd_stop, &QPushButton::clicked, this, [&trial] { trial.stop(); }),
        connect(cmd_OK, &QPushButton::clicked, this, [&trial] { trial.check(); }),
        connect(this, &Form1::closing, this, [&trial] { trial.windowClosing(); }),
    };
}

// Button::cmd_OK breaks out of the switch, so it and any other value not handled there get cmd_OK.
QPushButton *Form1::buttonFor(Button button) const
{
    switch (button) {
    case Button::cmd_start:
        return cmd_start;
    case Button::cmd_stop:
        return cmd_stop;
    case Button::cmd_OK:
        break;
    }
    return cmd_OK;
}

QLabel *Form1::labelFor(Label label) const
{
    // Every label other than lbl_richtig is taken to be lbl_Zahl.
    return label == Label::lbl_richtig ? lbl_richtig : lbl_Zahl;
}

void Form1::setEnabled(Button button, bool enabled)
{
    buttonFor(button)->setEnabled(enabled);
}

std::string Form1::text() const
{
    return txt_Eingabe->text().toStdString();
}

void Form1::setText(std::string_view text)
{
    txt_Eingabe->setText(toQString(text));
}

// An empty caption clears the label without being announced.
void Form1::setCaption(Label label, std::string_view caption)
{
    QLabel *shown = labelFor(label);
    shown->setText(toQString(caption));
    // A screen reader speaks a result that appears, wherever the focus is.
    if (!caption.empty())
        announceResult(*shown);
}

void Form1::setTextColour(Label label, design::Rgb colour)
{
    ::setTextColour(*labelFor(label), colour);
}

void Form1::clearField()
{
    Picture1.clear();
}

// CellField clamps the count to the field's size, and a count of zero or less changes no cell.
void Form1::lightFirst(std::int16_t count)
{
    Picture1.light(count);
}

void Form1::darkenFirst(std::int16_t count)
{
    Picture1.darken(count);
}

// The window paints only the cell field. Cells whose area does not meet the damaged region are
// skipped.
void Form1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    Picture1.paint(painter, event->region());
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Sent before Qt handles the close, so the trial hears of it while the window and its controls
    // still exist.
    emit closing();
    QWidget::closeEvent(event);
}
