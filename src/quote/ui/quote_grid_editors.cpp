/*
 * Provides three editors that can show and take an empty value, which the grid needs for null
 * fields. NullableDateEdit is a line edit that reads date text in several formats and opens a
 * calendar pop-up, built on first use, from a trailing button. It emits date_edited only for empty
 * text, a real date or a calendar pick. NullableSpinBox keeps int's minimum as its empty marker
 * and draws it as empty text. DecimalEdit accepts either decimal separator and formats with
 * polish_number_text. Each editor's setter leaves the text untouched when it already shows the
 * value, so refreshes do not disturb typing.
 */
#include "quote/ui/quote_grid_editors.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "data/text_routines.h"
#include "platform/ui/popup_placement.h"
#include "platform/ui/upper_case_as_typed.h"

namespace {

// Built once, on first call, and used as the calendar's locale.
const QLocale& polish() {
  static const QLocale l(QLocale::Polish, QLocale::Poland);
  return l;
}

}  // namespace

// ------------------------------------------------------------ NullableDateEdit

NullableDateEdit::NullableDateEdit(QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(QString());
  // The trailing arrow action is the calendar button the header describes.
  QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(open, &QAction::triggered, this, &NullableDateEdit::show_calendar);
  // textEdited comes only from typing. A half-typed date stays silent until it is complete, while
  // emptied text counts as a change.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (text_is_valid()) emit date_edited();
  });
}

// Surrounding spaces are ignored.
std::optional<QDate> NullableDateEdit::parse(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Tried in order; the first format giving a valid date wins. "d.M.yyyy" takes a day or month
  // written with a single digit.
  for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  // A non-empty text that matches no format gives an invalid QDate, which callers keep apart from
  // nullopt for empty text.
  return QDate();
}

QString NullableDateEdit::format(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

std::optional<QDate> NullableDateEdit::date() const { return parse(text()); }

bool NullableDateEdit::text_is_valid() const {
  const std::optional<QDate> d = date();
  // Empty text counts as valid, because it stands for no date.
  return !d || d->isValid();
}

void NullableDateEdit::set_date(std::optional<QDate> date) {
  // An invalid date clears the text, as nullopt does.
  const QString t = date && date->isValid() ? format(*date) : QString();
  if (t != text()) setText(t);
}

void NullableDateEdit::show_calendar() {
  // The pop-up and calendar are built on the first open and reused afterwards.
  if (!popup_) {
    // A child of the editor, so that the grid does not take the move of the
    // focus into the calendar for the agent leaving the cell.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(2, 2, 2, 2);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setLocale(polish());
    calendar_->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(calendar_);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Czyść"), popup_);
    auto* today = new QPushButton(QStringLiteral("Dzisiaj"), popup_);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(today);
    layout->addLayout(buttons);
    // Both a click and an activation, such as Enter on a day, pick the date.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) { pick(d); });
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate d) { pick(d); });
    connect(clear, &QPushButton::clicked, this, [this] { pick(std::nullopt); });
    connect(today, &QPushButton::clicked, this, [this] { pick(QDate::currentDate()); });
  }
  const std::optional<QDate> d = date();
  // Opens on the typed date when there is one, otherwise on today.
  calendar_->setSelectedDate(d && d->isValid() ? *d : QDate::currentDate());
  popup_->adjustSize();
  // Under the field, or above it on the lowest rows, so that every day and
  // both buttons can be reached. Placed again once shown: only then does a
  // frame the window system puts around it count.
  platform::place_popup_for(popup_, this);
  popup_->show();
  platform::place_popup_for(popup_, this);
  // Gives the calendar the keyboard, so days can be chosen with the arrow keys.
  calendar_->setFocus();
}

QWidget* NullableDateEdit::calendar_popup() const { return popup_; }

// Hides the pop-up first, then returns focus to the field, so the grid still sees the focus in the
// editor. date_edited is emitted even when the date did not change.
void NullableDateEdit::pick(std::optional<QDate> date) {
  if (popup_) popup_->hide();
  set_date(date);
  setFocus();
  emit date_edited();
}

// ------------------------------------------------------------- NullableSpinBox

NullableSpinBox::NullableSpinBox(QWidget* parent) : QSpinBox(parent) {
  // The range starts at kNull so that the empty marker is itself a legal value; setValue(kNull)
  // starts the box empty.
  setRange(kNull, std::numeric_limits<int>::max());
  setValue(kNull);
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(true);
  // When the box is left with an unfinished text, it returns to the last value.
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

std::optional<int> NullableSpinBox::number() const {
  if (value() == kNull) return std::nullopt;
  return value();
}

void NullableSpinBox::set_number(std::optional<int> v) {
  const int target = v ? *v : kNull;
  if (target != value()) setValue(target);
}

void NullableSpinBox::stepBy(int steps) {
  // From empty, any step gives 0 rather than moving from int's minimum.
  if (value() == kNull) {
    setValue(0);
    return;
  }
  QSpinBox::stepBy(steps);
  // Stepping down onto the minimum would empty the box, so it stops one above. For example,
  // kNull+1 stepped by -1 ends at kNull+1 again.
  if (value() == kNull) setValue(kNull + 1);
}

QString NullableSpinBox::textFromValue(int value) const {
  return value == kNull ? QString() : QString::number(value);
}

int NullableSpinBox::valueFromText(const QString& text) const {
  const QString t = text.trimmed();
  // Empty text reads as kNull, the empty value.
  if (t.isEmpty()) return kNull;
  bool ok = false;
  // C locale, so group separators are not accepted.
  const int v = QLocale::c().toInt(t, &ok);
  return ok ? v : kNull;
}

QValidator::State NullableSpinBox::validate(QString& input, int&) const {
  const QString t = input.trimmed();
  // Empty input is acceptable, because it is the null value.
  if (t.isEmpty()) return QValidator::Acceptable;
  if (t == u"-" || t == u"+") return QValidator::Intermediate;
  bool ok = false;
  const int v = QLocale::c().toInt(t, &ok);
  if (!ok) {
    // Digits only but too long: the agent cannot finish it.
    return QValidator::Invalid;
  }
  // Text that parses to kNull is refused, since that number is reserved for the empty value.
  return v == kNull ? QValidator::Invalid : QValidator::Acceptable;
}

// ----------------------------------------------------------------- DecimalEdit

DecimalEdit::DecimalEdit(QWidget* parent) : QLineEdit(parent) {
  // Digits with one decimal separator; either "," or "." may be typed.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,12}([.,]\\d{0,6})?$")), this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// ok stays true for empty text, which gives nullopt. ok turns false only for text that is no
// finite number, such as a lone "-" or ",".
std::optional<double> DecimalEdit::parse(const QString& text, bool* ok) {
  if (ok) *ok = true;
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // The C locale reads only ".", so "77,2" becomes "77.2" and parses as 77.2.
  t.replace(u',', u'.');
  bool good = false;
  const double v = QLocale::c().toDouble(t, &good);
  if (!good || !std::isfinite(v)) {
    if (ok) *ok = false;
    return std::nullopt;
  }
  return v;
}

QString DecimalEdit::format(double value) { return polish_number_text(value); }

std::optional<double> DecimalEdit::number(bool* ok) const { return parse(text(), ok); }

void DecimalEdit::set_number(std::optional<double> value) {
  bool ok = false;
  const std::optional<double> now = number(&ok);
  if (ok && now == value) return;  // the same number, however it is spelt: leave the agent's typing alone
  setText(value ? format(*value) : QString());
}

void make_upper_case(QLineEdit* edit) { platform::upper_case_as_typed(edit); }
