// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/steps_picture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <stdexcept>
#include <vector>

namespace picture_maker {

namespace {

// Draws the numbered operating procedure as a picture: a heading with a double rule, then each
// step as a badge with its paragraphs beside it. The heading is drawn first because its height
// decides how much room the steps have. The steps are then laid out without being drawn, at
// falling text sizes, until one size fits; that layout is spread over the room and painted. A
// missing font, a line that is too wide or a text too long at every size ends in an exception, so
// no incomplete picture is returned.
constexpr QSize kSize(213, 481);
constexpr int kMargin = 8;
constexpr int kBadgeDiameter = 17;
// Text starts at 8 + 17 + 6 = 31, which leaves 213 - 31 - 8 = 174 pixels for its width.
constexpr int kTextLeft = kMargin + kBadgeDiameter + 6;
constexpr int kTextWidth = kSize.width() - kTextLeft - kMargin;
constexpr int kLargestPixelSize = 14;
constexpr int kSmallestPixelSize = 10;
constexpr int kLargestStepGap = 26;
const QColor kAccent(0, 0, 128);

/// One paragraph of a step: an optional lead ("・") hung to the left of its lines.
struct Paragraph {
    QString lead;
    QString text;
};

// A step does not store its number; the badge takes it from the step's place in the list.
struct Step {
    QList<Paragraph> paragraphs;
};

QList<Step> procedure() {
    return {
        {{{QString(), QStringLiteral("番号をつけるファイルを選択します。"
                                     "（選択したファイルは反転表示されます）")}}},
        {{{QString(), QStringLiteral("作成するファイル名を入力します。")},
          {QStringLiteral("・"), QStringLiteral("番号の左右のボックスは、すべてのファイル名に"
                                                "共通する部分です。")},
          {QStringLiteral("・"), QStringLiteral("開始番号はリストから選ぶか、自由に入力します。")},
          {QStringLiteral("・"), QStringLiteral("拡張子は必ず入力してください。")}}},
        {{{QString(), QStringLiteral("オプション：古いファイルを残すときはチェックを入れます。"
                                     "チェックしないと古いファイルは削除されます。")}}},
        {{{QString(), QStringLiteral("すべて入力したら「実行」ボタンを押します。")}}},
        {{{QString(), QStringLiteral("作業終了です。")}}},
    };
}

/// `text` with its words that must not be split across lines joined up. Japanese may break
/// between any two characters, which would leave a line ending in the middle of a katakana word
/// or of an inflection; a word joiner between the letters forbids that and draws nothing.
QString keepWordsWhole(QString text) {
    // The order matters: 「します。」 stands before 「ます。」 because, once the shorter ending has joiners
    // in it, the longer one no longer matches.
    static const QStringList words = {
        QStringLiteral("ファイル"), QStringLiteral("ボタン"),   QStringLiteral("ボックス"),
        QStringLiteral("チェック"), QStringLiteral("リスト"),   QStringLiteral("オプション"),
        QStringLiteral("ください"), QStringLiteral("します。"), QStringLiteral("です。"),
        QStringLiteral("ます。"),   QStringLiteral("されます"),
    };
    const QChar joiner(0x2060);
    for (const QString& word : words) {
        QString joined;
        // Joiners go only between letters, so ボタン gets two and a line may still break before or
        // after the word.
        for (const QChar letter : word) {
            if (!joined.isEmpty()) {
                joined += joiner;
            }
            joined += letter;
        }
        text.replace(word, joined);
    }
    return text;
}

/// A paragraph broken into lines `width` wide; its lines are placed from y = 0.
struct LaidOut {
    // Null when the paragraph has no lead. QTextLayout cannot be copied, so a LaidOut can only be
    // moved.
    std::unique_ptr<QTextLayout> lead;
    std::unique_ptr<QTextLayout> body;
    qreal leadWidth = 0;
    qreal height = 0;
};

// Lays out the lead first, since its width is taken off every line of the body. The height grows
// by one line step per line, so it also gives the position of the next line.
LaidOut layOut(const Paragraph& paragraph, const QFont& font, qreal width) {
    LaidOut result;
    const QFontMetricsF metrics(font);
    const qreal lineStep = metrics.lineSpacing() * 1.2;
    if (!paragraph.lead.isEmpty()) {
        result.lead = std::make_unique<QTextLayout>(paragraph.lead, font);
        result.lead->beginLayout();
        QTextLine line = result.lead->createLine();
        // Sized by characters, not by width, so the whole lead stays on its one line.
        line.setNumColumns(paragraph.lead.size());
        result.leadWidth = line.naturalTextWidth();
        result.lead->endLayout();
    }
    result.body = std::make_unique<QTextLayout>(keepWordsWhole(paragraph.text), font);
    QTextOption option;
    // Breaks at word boundaries where it can and inside a word only when that word is too long for
    // a line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    result.body->setTextOption(option);
    result.body->beginLayout();
    for (;;) {
        QTextLine line = result.body->createLine();
        // An invalid line means that the text is used up.
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width - result.leadWidth);
        line.setPosition(QPointF(0, result.height));
        // The half pixel allows for rounding in the measured width.
        if (line.naturalTextWidth() > width - result.leadWidth + 0.5) {
            throw std::runtime_error("a line of the procedure does not fit its width");
        }
        result.height += lineStep;
    }
    result.body->endLayout();
    return result;
}

// The size is in pixels, not points, so the layout does not depend on the screen's resolution.
QFont textFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

/// The heading, a rule under it, and the height they take.
qreal drawHeading(QPainter& painter, const QString& family) {
    const QFont font = textFont(family, 18, true);
    const QFontMetricsF metrics(font);
    const QString heading = QStringLiteral("操作手順");
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText() places text by its baseline, so the ascent is added to the top margin.
    const qreal baseline = kMargin + metrics.ascent();
    painter.drawText(QPointF((kSize.width() - metrics.horizontalAdvance(heading)) / 2, baseline),
                     heading);
    const qreal ruleY = baseline + metrics.descent() + 4;
    painter.setPen(QPen(kAccent, 2));
    painter.drawLine(QPointF(kMargin, ruleY), QPointF(kSize.width() - kMargin, ruleY));
    painter.setPen(QPen(kAccent, 1));
    painter.drawLine(QPointF(kMargin, ruleY + 3), QPointF(kSize.width() - kMargin, ruleY + 3));
    // The steps start 10 below the first line of the rule, 7 below the second.
    return ruleY + 10;
}

// Leaves the painter with a white pen and the badge's font.
void drawBadge(QPainter& painter, int number, qreal top, const QString& family) {
    const QRectF circle(kMargin, top, kBadgeDiameter, kBadgeDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(circle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.setFont(textFont(family, 12, true));
    painter.drawText(circle, Qt::AlignCenter, QString::number(number));
}

struct StepLayout {
    std::vector<LaidOut> paragraphs;
    qreal height = 0;
};

std::vector<StepLayout> layOutSteps(const QString& family, int pixelSize) {
    const QFont font = textFont(family, pixelSize, false);
    std::vector<StepLayout> steps;
    for (const Step& step : procedure()) {
        StepLayout laid;
        for (const Paragraph& paragraph : step.paragraphs) {
            laid.paragraphs.push_back(layOut(paragraph, font, kTextWidth));
            laid.height += laid.paragraphs.back().height;
        }
        // A short step still takes the height of its badge.
        laid.height = std::max<qreal>(laid.height, kBadgeDiameter);
        // Moved because the layouts inside cannot be copied.
        steps.push_back(std::move(laid));
    }
    return steps;
}

}  // namespace

QImage drawStepsPicture(const QString& family, int scale) {
    // QFont would quietly substitute another family for a missing one, and the text would then be
    // measured and drawn in the wrong font.
    if (!QFontDatabase::families().contains(family)) {
        throw std::runtime_error("the font family " + family.toStdString() + " is not installed");
    }
    // Drawn in the picture's logical pixels; at a scale above 1 the same drawing has that many
    // device pixels to each.
    QImage picture(kSize * scale, QImage::Format_RGB32);
    // Set before the painter is created, so that it works in logical pixels: at scale 2 the image
    // is 426 x 962, but coordinates still run to 213 x 481.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal top = drawHeading(painter, family);
    const qreal room = kSize.height() - kMargin - top;

    // Tries the largest size first, so the first one that fits is the largest possible.
    for (int pixelSize = kLargestPixelSize; pixelSize >= kSmallestPixelSize; --pixelSize) {
        const std::vector<StepLayout> steps = layOutSteps(family, pixelSize);
        qreal needed = 0;
        for (const StepLayout& step : steps) {
            needed += step.height;
        }
        // Five steps have four gaps: at 14 pixels each needs at least 11.2, so 44.8 are added to
        // the steps' own heights.
        const qreal minimumGap = pixelSize * 0.8;
        if (needed + minimumGap * static_cast<qreal>(steps.size() - 1) > room) {
            continue;
        }
        // Spread the steps over the picture, but not so far apart that they stop reading as
        // one list.
        const qreal gap = std::min<qreal>((room - needed) / static_cast<qreal>(steps.size() - 1),
                                          kLargestStepGap);
        // With 400 of room, steps needing 340 get gaps of 60 / 4 = 15; steps needing 200 would get
        // 50 and are held to 26.
        qreal y = top;
        painter.setPen(Qt::black);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const QFontMetricsF metrics(textFont(family, pixelSize, false));
            // Centres the badge on the first line of text: with a font height of 20 it starts 1.5
            // below the step's top, and with one under 17 slightly above it.
            drawBadge(painter, static_cast<int>(i) + 1, y + (metrics.height() - kBadgeDiameter) / 2,
                      family);
            // The badge left a white pen, which would make the text invisible on the white ground.
            painter.setPen(Qt::black);
            qreal paragraphTop = y;
            for (const LaidOut& paragraph : steps[i].paragraphs) {
                if (paragraph.lead) {
                    paragraph.lead->draw(&painter, QPointF(kTextLeft, paragraphTop));
                }
                // Every line of the body starts to the right of the lead, so wrapped lines align
                // with the text and not with the dot.
                paragraph.body->draw(&painter,
                                     QPointF(kTextLeft + paragraph.leadWidth, paragraphTop));
                paragraphTop += paragraph.height;
            }
            y += steps[i].height + gap;
        }
        painter.end();
        return picture;
    }
    // Reached only when even the smallest size needs more than the room.
    throw std::runtime_error("the procedure does not fit its picture at any readable size");
}

}  // namespace picture_maker
