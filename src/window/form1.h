// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cell_field.h"
#include "etched_group_box.h"
#include "trial/window_operations.h"

#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Trial;

// The one window of the exercise with all its controls, as Qt Widgets show it on the desktop. It
// holds no behaviour: it hands its events to the trial, and offers the trial its operations.
class Form1 : public QWidget, public WindowOperations
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // From now on the window's events go to `trial`, which must outlive them.
    void deliverEventsTo(Trial &trial);

    using QWidget::setEnabled;
    void setEnabled(Button button, bool enabled) override;
    std::string text() const override;
    void setText(std::string_view text) override;
    void setCaption(Label label, std::string_view caption) override;
    void setTextColour(Label label, design::Rgb colour) override;
    void clearField() override;
    void lightFirst(std::int16_t count) override;
    void darkenFirst(std::int16_t count) override;

    QPushButton *cmd_start;
    QPushButton *cmd_stop;
    QLineEdit *txt_Eingabe;
    QPushButton *cmd_OK;
    QLabel *lbl_richtig;
    QLabel *lbl_Zahl;
    EtchedGroupBox *Frame1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    QRadioButton *Option4;
    QButtonGroup *levels; // the four Option buttons, with their level as id
    CellField Picture1;

signals:
    // Sent before the window goes; a handler waiting inside an event loop must leave then.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *buttonFor(Button button) const;
    QLabel *labelFor(Label label) const;

    std::vector<QMetaObject::Connection> events_;
};
