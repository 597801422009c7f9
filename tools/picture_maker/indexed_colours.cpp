// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/picture_maker/indexed_colours.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <cstdint>

namespace picture_maker {

namespace {

// Turns a picture into a colour table and one byte per pixel. The pixels of each colour are
// counted and the colours sorted by that count; if they all fit they become the table, otherwise
// the commonest go in unchanged and median cut averages the others into the places left. Each
// pixel is then mapped to the nearest table entry. The median cut works on one list of weighted
// colours, in which a box is only an index range, so splitting a box means sorting its range and
// cutting it in two.
constexpr int kMaxColours = 256;
// A colour that covers this share of the picture or more is kept exactly.
constexpr double kExactShare = 0.002;
// Leaves at least 256 - 96 = 160 entries for the colours that must share.
constexpr int kMaxExact = 96;

struct Weighted {
    QRgb colour;
    qint64 count;
};

int channel(QRgb colour, int axis) {
    switch (axis) {
        case 0:
            return qRed(colour);
        case 1:
            return qGreen(colour);
        default:
            return qBlue(colour);
    }
}

/// A box of colours for median cut: a range of `colours`.
struct Box {
    // Half-open: `begin` belongs to the box, `end` does not, so neighbouring boxes share a
    // boundary value without overlapping.
    qsizetype begin;
    qsizetype end;
};

struct Spread {
    int axis = 0;
    int range = 0;
};

// The comparison is strict, so on a tie red goes before green and green before blue. A box with a
// single colour gives range 0.
Spread widestAxis(const QList<Weighted>& colours, Box box) {
    Spread best;
    for (int axis = 0; axis < 3; ++axis) {
        int low = 255;
        int high = 0;
        for (qsizetype i = box.begin; i < box.end; ++i) {
            low = std::min(low, channel(colours[i].colour, axis));
            high = std::max(high, channel(colours[i].colour, axis));
        }
        if (high - low > best.range) {
            best = {axis, high - low};
        }
    }
    return best;
}

// The mean is weighted by pixel count and rounded by adding 0.5: three pixels of red 10 and one of
// red 20 give 50 / 4 = 12.5, stored as 13. The box must not be empty, or the total would be zero.
QRgb average(const QList<Weighted>& colours, Box box) {
    std::array<double, 3> sum{};
    double total = 0;
    for (qsizetype i = box.begin; i < box.end; ++i) {
        const double weight = static_cast<double>(colours[i].count);
        for (int axis = 0; axis < 3; ++axis) {
            sum[axis] += weight * channel(colours[i].colour, axis);
        }
        total += weight;
    }
    return qRgb(static_cast<int>(sum[0] / total + 0.5), static_cast<int>(sum[1] / total + 0.5),
                static_cast<int>(sum[2] / total + 0.5));
}

/// Splits `colours` into at most `wanted` boxes and returns each box's weighted mean.
QList<QRgb> medianCut(QList<Weighted> colours, int wanted) {
    QList<Box> boxes;
    if (!colours.isEmpty() && wanted > 0) {
        boxes.append({0, colours.size()});
    }
    while (boxes.size() < wanted) {
        // Split the box whose colours spread furthest, weighted by how many pixels it holds.
        qsizetype chosen = -1;
        double chosenScore = 0;
        Spread chosenSpread;
        for (qsizetype b = 0; b < boxes.size(); ++b) {
            // A box of one colour cannot be divided.
            if (boxes[b].end - boxes[b].begin < 2) {
                continue;
            }
            const Spread spread = widestAxis(colours, boxes[b]);
            qint64 pixels = 0;
            for (qsizetype i = boxes[b].begin; i < boxes[b].end; ++i) {
                pixels += colours[i].count;
            }
            const double score = static_cast<double>(spread.range) * static_cast<double>(pixels);
            if (spread.range > 0 && score > chosenScore) {
                chosen = b;
                chosenScore = score;
                chosenSpread = spread;
            }
        }
        // Nothing is left to split, so fewer means than `wanted` are returned.
        if (chosen < 0) {
            break;
        }
        const Box box = boxes[chosen];
        const int axis = chosenSpread.axis;
        // Only this box's range is reordered, so the index ranges of the other boxes stay valid.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [axis](const Weighted& a, const Weighted& b) {
                      return channel(a.colour, axis) < channel(b.colour, axis);
                  });
        qint64 total = 0;
        for (qsizetype i = box.begin; i < box.end; ++i) {
            total += colours[i].count;
        }
        qint64 running = 0;
        // The cut falls after the colour that brings the running count to half the pixels.
        // Stopping one short of the end keeps both halves non-empty: counts 5, 1, 1, 1 are cut
        // after the first colour, and 1, 1, 1, 5 after the third.
        qsizetype middle = box.begin + 1;
        for (qsizetype i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            middle = i + 1;
            if (2 * running >= total) {
                break;
            }
        }
        boxes[chosen] = {box.begin, middle};
        boxes.append({middle, box.end});
    }
    QList<QRgb> means;
    for (const Box& box : boxes) {
        means.append(average(colours, box));
    }
    return means;
}

// A squared distance, enough for comparing. Its largest value, 9 * 255 * 255 = 585225, fits an
// int.
int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    // Weighted as the eye weighs them, so that near-greys map to greys.
    return 3 * red * red + 4 * green * green + 2 * blue * blue;
}

}  // namespace

QImage toIndexed256(const QImage& source) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is set to a fixed value to
            // make equal colours share one key. The lookup below does the same.
            ++counts[line[x] | 0xff000000u];
        }
    }

    QList<Weighted> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        colours.append({it.key(), it.value()});
    }
    std::sort(colours.begin(), colours.end(),
              // Ties are broken by the colour itself, so the same picture always gets the
              // same table and the committed PNG only changes when the picture does.
              [](const Weighted& a, const Weighted& b) {
                  return a.count != b.count ? a.count > b.count : a.colour < b.colour;
              });

    QList<QRgb> table;
    if (colours.size() <= kMaxColours) {
        for (const Weighted& colour : colours) {
            table.append(colour.colour);
        }
    } else {
        // For a picture of 504 x 391 = 197064 pixels the share comes to 394.128, so a colour needs
        // 395 pixels to be kept exactly.
        const double pixels = static_cast<double>(rgb.width()) * rgb.height();
        qsizetype exact = 0;
        // The list is sorted by falling count, so the first colour below the share ends the
        // search.
        while (exact < colours.size() && exact < kMaxExact &&
               static_cast<double>(colours[exact].count) >= kExactShare * pixels) {
            table.append(colours[exact].colour);
            ++exact;
        }
        const QList<QRgb> shared =
            medianCut(colours.mid(exact), kMaxColours - static_cast<int>(table.size()));
        table.append(shared);
    }

    QHash<QRgb, int> nearest;
    // Searches the table once per distinct colour and remembers the answer. A colour that is in
    // the table has distance 0 and finds itself; on equal distances the lower index wins.
    const auto indexOf = [&](QRgb colour) {
        auto found = nearest.constFind(colour);
        if (found != nearest.cend()) {
            return found.value();
        }
        int best = 0;
        for (int i = 1; i < table.size(); ++i) {
            if (distance(colour, table[i]) < distance(colour, table[best])) {
                best = i;
            }
        }
        nearest.insert(colour, best);
        return best;
    };

    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // The table never exceeds 256 entries, so the index fits a byte.
            out[x] = static_cast<uchar>(indexOf(in[x] | 0xff000000u));
        }
    }
    return indexed;
}

}  // namespace picture_maker
