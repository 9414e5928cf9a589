/*
 * Builds the modal About box and draws the application's emblem, which is both the picture in the
 * box and its window icon. The constructor places every label, the rule and the button at fixed
 * pixel positions. The texts that depend on the run (version, data folder path, dictionary state)
 * are filled in each time the box is shown, so SetDictionaryInstalled takes effect only if it is
 * called before the box is shown. On show the box widens to fit the whole path and centres itself
 * on the primary screen.
 */
#include "shell/AboutBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "russian/Cp1251.h"
#include "shell/AppState.h"
#include "shell/FormKit.h"
#include "shell/ScreenText.h"

namespace kadrotch::ui {

// Every coordinate below is a fraction of size, so the picture scales as a whole; for size 33, for
// example, the badge's corner radius is 33 × 0.18 ≈ 5.9 logical pixels.
QPixmap AppEmblem(int size) {
  // A sheet with written lines and a grade mark on a blue badge.
  const qreal ratio = 2.0;  // drawn finer, so it stays sharp on dense screens
  QPixmap pixmap(int(size * ratio), int(size * ratio));
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x4e, 0x8c));
  // The half-pixel inset and one-pixel-smaller rectangle keep the badge's antialiased edge inside
  // the pixmap.
  p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
  // The sheet with a folded corner.
  QPainterPath sheet;
  // The page spans 0.22–0.72 of the width and 0.12–0.84 of the height; fold is the side length of
  // the cut-off top-right corner.
  const QRectF page(s * 0.22, s * 0.12, s * 0.50, s * 0.72);
  const qreal fold = s * 0.14;
  // The outline runs clockwise from the top-left and cuts the top-right corner along a diagonal
  // from fold left of the right edge to fold below the top.
  sheet.moveTo(page.left(), page.top());
  sheet.lineTo(page.right() - fold, page.top());
  sheet.lineTo(page.right(), page.top() + fold);
  sheet.lineTo(page.right(), page.bottom());
  sheet.lineTo(page.left(), page.bottom());
  sheet.closeSubpath();
  p.setBrush(QColor(0xfb, 0xfb, 0xf5));
  p.drawPath(sheet);
  p.setBrush(QColor(0xc8, 0xd0, 0xdc));
  // The triangle fills the cut-off corner as the turned-down flap, painted over the sheet in a
  // darker shade.
  QPainterPath corner;
  corner.moveTo(page.right() - fold, page.top());
  corner.lineTo(page.right() - fold, page.top() + fold);
  corner.lineTo(page.right(), page.top() + fold);
  corner.closeSubpath();
  p.drawPath(corner);
  // Written lines.
  p.setPen(QPen(QColor(0x5a, 0x6a, 0x80), qMax(1.0, s * 0.045), Qt::SolidLine, Qt::RoundCap));
  // The lines are 0.11 apart, starting 0.24 below the page top; the first and last stop shorter.
  // For size 33 the first line ends at x ≈ 18.2 and the middle two at ≈ 21.5.
  for (int i = 0; i < 4; ++i) {
    const qreal y = page.top() + s * (0.24 + 0.11 * i);
    const qreal right = page.right() - s * (i == 0 ? 0.17 : (i == 3 ? 0.2 : 0.07));
    p.drawLine(QPointF(page.left() + s * 0.07, y), QPointF(right, y));
  }
  // The grade mark.
  p.setPen(QPen(QColor(0xd8, 0x2c, 0x20), qMax(1.5, s * 0.09), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  // With no brush the open tick path is only stroked; with a brush it would be filled as a
  // triangle.
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  // The tick is placed in absolute fractions of s, not relative to page, and its right arm reaches
  // past the sheet's right edge (0.72) onto the badge.
  tick.moveTo(s * 0.48, s * 0.66);
  tick.lineTo(s * 0.60, s * 0.80);
  tick.lineTo(s * 0.86, s * 0.46);
  p.drawPath(tick);
  return pixmap;
}

namespace {

// Creates a named label through MakeLabel at a fixed geometry, with no background of its own
// painted behind the text.
QLabel* PlacedLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& text) {
  QLabel* label = MakeLabel(parent, name, text);
  label->setGeometry(bounds);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

// The size is set in pixels, not points, so the text keeps fitting the labels' fixed pixel boxes.
QFont PixelFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The box grows by the dictionary's two lines below the data folder.
constexpr int kHeight = 180;

}  // namespace

TAboutForm::TAboutForm(std::filesystem::path dataDir, QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir)) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("О программе"));
  // Only the title and close hints follow CustomizeWindowHint, so the frame has no minimize or
  // maximize button.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // 201 is only the starting width; showEvent may widen the box but always keeps the height at
  // kHeight.
  setFixedSize(201, kHeight);
  setModal(true);

  // The emblem is drawn at exactly the label's 33 pixels, so the pixmap is not scaled.
  Image = PlacedLabel(this, "Image", QRect(4, 4, 33, 33), {});
  Image->setPixmap(AppEmblem(33));

  // The product name «Кадромер» on two lines: "Кадро" beside the emblem,
  // "мер" larger below it.
  Label1 = PlacedLabel(this, "Label1", QRect(35, 5, 162, 34), QStringLiteral("Кадро"));
  Label1->setFont(PixelFont(QStringLiteral("Liberation Sans"), 29, true));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Label2's box starts at y 29 and overlaps Label1's (5–39); right alignment puts "мер" at the
  // right end of the box, not under the emblem.
  Label2 = PlacedLabel(this, "Label2", QRect(4, 29, 169, 46), QStringLiteral("мер"));
  Label2->setFont(PixelFont(QStringLiteral("Liberation Serif"), 40, true));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The small font is the dialog's own font with only its pixel size changed.
  QFont small = font();
  small.setPixelSize(11);
  Label3 = PlacedLabel(this, "Label3", QRect(3, 73, 107, 13), QStringLiteral("Отзывы и оценки"));
  Label3->setFont(small);
  VersionLabel = PlacedLabel(this, "VersionLabel", QRect(3, 85, 106, 13), QStringLiteral("Версия"));
  VersionLabel->setFont(small);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(5, 104, 192, 5);

  Label4 =
      PlacedLabel(this, "Label4", QRect(4, 108, 165, 9), QString::fromUtf8(KADROTCH_AUTHOR_LINE));
  Label4->setFont(PixelFont(font().family(), 8, false));

  DataFolderLabel = PlacedLabel(this, "DataFolderLabel", QRect(4, 122, 193, 28), {});
  DataFolderLabel->setFont(small);
  DataFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  DataFolderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  DictionaryLabel = PlacedLabel(this, "DictionaryLabel", QRect(4, 150, 193, 28), {});
  DictionaryLabel->setFont(small);
  DictionaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  OkBtn = new QPushButton(QStringLiteral("О&к"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  // The button stays at x 125 and does not follow the right edge when showEvent widens the box.
  OkBtn->setGeometry(125, 76, 72, 21);
  OkBtn->setDefault(true);
  // exec() returns 1 here and 2 on Escape, so a caller can tell the two apart.
  connect(OkBtn, &QPushButton::clicked, this, [this] { done(1); });
  setWindowIcon(QIcon(AppEmblem(32)));
}

// The texts are refilled on every show, so a box that is reopened reflects a later
// SetDictionaryInstalled call.
void TAboutForm::showEvent(QShowEvent* event) {
  VersionLabel->setText(QStringLiteral("Версия 1.1.0.2"));
  // The path decides the width: it is shown whole, never cut.
  const QString folder = ToScreen(PathText(dataDir_));
  DataFolderLabel->setText(QStringLiteral("Папка данных:\n") + folder);
  // Only the path is measured, not the caption line, and 2 pixels are added as slack. A 300-pixel
  // path makes the label 302 wide and the box 310 (4-pixel margins on both sides); paths up to 191
  // pixels keep the widths 193 and 201.
  const int pathWidth = DataFolderLabel->fontMetrics().horizontalAdvance(folder) + 2;
  DataFolderLabel->resize(std::max(193, pathWidth), DataFolderLabel->height());
  DictionaryLabel->setText(dictionaryInstalled_
                               ? QStringLiteral("Словарь: OpenCorpora,\nCC BY-SA")
                               : QStringLiteral("Словарь не установлен:\nженский род по правилам"));
  setFixedSize(std::max(201, pathWidth + 8), kHeight);
  // The base handler runs once texts and size are final. The frame rectangle is then centred on
  // the primary screen's available area; with no screen the box stays where it is.
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape ends the box with result 2; with modifiers, or for any other key, the base
  // handler decides.
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);  // Enter presses the default button "О&к"
}

}  // namespace kadrotch::ui
