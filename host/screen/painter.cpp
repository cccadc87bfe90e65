/*
 * Draws a display list with cairo and Pango. Paint lays down the face colour, then walks the items
 * in order, so a later item covers an earlier one, and hands those that touch the clip to
 * Painter::Item, which picks the drawing by kind. A container has to come before its records,
 * because they are cut to the last container seen. The drawing helpers share one cairo context
 * whose line width is 1 between calls, so whatever changes the width, the dash or the clip has to
 * put it back.
 */
#include "screen/painter.h"

#include <algorithm>

#include <pango/pangocairo.h>

#include "screen/icons.h"
#include "screen/layout_sizes.h"

namespace screen {
namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Colour {
    double r, g, b;
};

constexpr Colour kFace = {0.80, 0.80, 0.80};
constexpr Colour kLightFace = {0.90, 0.90, 0.90};
constexpr Colour kShadow = {0.45, 0.45, 0.45};
constexpr Colour kDark = {0.20, 0.20, 0.20};
constexpr Colour kWhite = {1, 1, 1};
constexpr Colour kBlack = {0, 0, 0};
constexpr Colour kActiveTitle = {0.05, 0.15, 0.55};
constexpr Colour kInactiveTitle = {0.55, 0.55, 0.55};
constexpr Colour kHighlight = {0.05, 0.15, 0.55};
constexpr Colour kGreyText = {0.50, 0.50, 0.50};

enum class Align { Left, Centre };

// Borrows the context and the metrics for a single Paint call and owns neither.
class Painter {
  public:
    Painter(cairo_t *cr, const TextMetrics &metrics) : cr_(cr), m_(metrics)
    {
        cairo_set_line_width(cr_, 1);
    }

    void Item(const DisplayItem &item)
    {
        const Rect &r = item.rect;
        bool disabled = item.state & kDisabled;
        // Only the kinds that can be greyed out use this colour; the others choose their own
        // below.
        Colour text = disabled ? kGreyText : kBlack;
        switch (item.kind) {
        case ItemKind::Frame:
            Fill(r, kFace);
            Outline(r, kDark);
            Outline({r.x + 1, r.y + 1, r.cx - 2, r.cy - 2}, kWhite);
            break;
        case ItemKind::TitleBar: {
            bool active = item.state & kActive;
            Fill(r, active ? kActiveTitle : kInactiveTitle);
            // Clear of the close control at the end, and centred all the same.
            int room = std::min(r.cy, r.cx / 4);
            // A bar 200 wide and 24 high gives up 24 at each end and leaves 152 for the caption.
            // The limit of a quarter leaves at least half of a narrow bar.
            Text(item.text, {r.x + room, r.y, r.cx - 2 * room, r.cy}, active ? kWhite : kLightFace,
                 Align::Centre, true);
            break;
        }
        case ItemKind::Close:
            Fill(r, kFace);
            Raised(r);
            Cross(r, kDark);
            break;
        case ItemKind::ScrollBar:
            Fill(r, kLightFace);
            Outline(r, kShadow);
            break;
        case ItemKind::Thumb:
            Fill(r, kFace);
            Raised(r);
            break;
        case ItemKind::Client:
        case ItemKind::Page:
            Fill(r, kFace);
            break;
        case ItemKind::Container:
            Fill(r, kWhite);
            Outline(r, kShadow);
            break;
        case ItemKind::Record:
            Record(item);
            break;
        case ItemKind::RecordLabel:
            Fill(r, kHighlight);
            Text(item.text, r, kWhite, Align::Centre, false, true);
            break;
        case ItemKind::Static:
            Fill(r, kFace);
            Text(item.text, r, text, Align::Left);
            break;
        case ItemKind::GroupBox:
            GroupBox(item);
            break;
        case ItemKind::CheckBox:
            CheckBox(item, text);
            break;
        case ItemKind::Button:
            Fill(r, kFace);
            Raised(r);
            Text(item.text, r, text, Align::Centre);
            if (item.state & kFocused)
                FocusMark({r.x + 3, r.y + 3, r.cx - 6, r.cy - 6});
            break;
        case ItemKind::DropDown:
            DropDown(item, text);
            break;
        case ItemKind::Notebook:
            Fill(r, kFace);
            // The top edge falls on the last pixel row of the tab strip: with a tab height of 26
            // the outline starts 25 below the notebook's top, and its bottom stays on the
            // notebook's own.
            Outline({r.x, r.y + LayoutSizes(m_).tab - 1, r.cx, r.cy - LayoutSizes(m_).tab + 1},
                    kShadow);
            break;
        case ItemKind::Tab:
            Fill(r, (item.state & kTop) ? kLightFace : kFace);
            Raised(r);
            Text(item.text, r, kBlack, Align::Centre, (item.state & kTop) != 0);
            if (item.state & kFocused)
                FocusMark({r.x + 3, r.y + 3, r.cx - 6, r.cy - 6});
            break;
        case ItemKind::Arrow:
            Fill(r, kFace);
            Raised(r);
            // Index 0 is the arrow to the left, any other index the one to the right.
            Triangle(r, item.index == 0 ? -1 : 1, 0, disabled ? kGreyText : kBlack);
            break;
        case ItemKind::StatusLine:
            Fill(r, kFace);
            Text(item.text, r, kBlack, Align::Left);
            break;
        case ItemKind::Menu:
            Fill(r, kLightFace);
            Outline(r, kDark);
            break;
        case ItemKind::MenuItem:
            MenuItem(item);
            break;
        case ItemKind::List:
            Fill(r, kWhite);
            Outline(r, kBlack);
            break;
        case ItemKind::EntryField:
            Fill(r, kWhite);
            Outline(r, kDark);
            // For entry fields, level is the x where the text starts, not a depth. It may lie left
            // of the field, and the clip then hides the beginning.
            TextAt(item.text, item.level,
                   {r.x + kTextIndent, r.y + 2, r.cx - 2 * kTextIndent, r.cy - 4}, text);
            break;
        case ItemKind::EntrySelection:
            Fill(r, kHighlight);
            // Draws the text again in white, showing only the part inside the selection. The
            // letters line up with the field's when both items carry the same text and level.
            TextAt(item.text, item.level, r, kWhite);
            break;
        case ItemKind::Cursor:
            Fill(r, kBlack);
            break;
        case ItemKind::ListItem: {
            bool selected = item.state & kSelected;
            Fill(r, selected ? kHighlight : kWhite);
            Text(item.text, r, selected ? kWhite : kBlack, Align::Left);
            break;
        }
        // Nothing is filled, so what lies under the outline stays visible.
        case ItemKind::DragOutline:
            FocusMark(r);
            break;
        }
    }

  private:
    void Source(Colour c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

    void Fill(const Rect &r, Colour c)
    {
        Source(c);
        cairo_rectangle(cr_, r.x, r.y, r.cx, r.cy);
        cairo_fill(cr_);
    }

    void Outline(const Rect &r, Colour c)
    {
        // A rectangle without a pixel in it would give a negative width or height below.
        if (r.cx < 1 || r.cy < 1)
            return;
        Source(c);
        // The half pixel centres the stroke on whole pixels and keeps it sharp inside r: for x 10
        // and width 5 the path runs from 10.5 to 14.5 and covers pixels 10 to 14.
        cairo_rectangle(cr_, r.x + 0.5, r.y + 0.5, r.cx - 1, r.cy - 1);
        cairo_stroke(cr_);
    }

    // Light on the top and left, shadow on the bottom and right.
    void Raised(const Rect &r)
    {
        Source(kWhite);
        cairo_move_to(cr_, r.x + 0.5, r.y + r.cy - 0.5);
        cairo_line_to(cr_, r.x + 0.5, r.y + 0.5);
        cairo_line_to(cr_, r.x + r.cx - 0.5, r.y + 0.5);
        cairo_stroke(cr_);
        Source(kShadow);
        cairo_move_to(cr_, r.x + r.cx - 0.5, r.y + 0.5);
        cairo_line_to(cr_, r.x + r.cx - 0.5, r.y + r.cy - 0.5);
        cairo_line_to(cr_, r.x + 0.5, r.y + r.cy - 0.5);
        cairo_stroke(cr_);
    }

    // The dotted outline around what has the keyboard.
    void FocusMark(const Rect &r)
    {
        static const double kDots[] = {1, 1};
        // The dash is part of the context's state; without the save and restore later outlines
        // would be dotted too.
        cairo_save(cr_);
        cairo_set_dash(cr_, kDots, 2, 0);
        Outline(r, kDark);
        cairo_restore(cr_);
    }

    // An upright cross in the middle of r: the close control's mark.
    void Cross(const Rect &r, Colour c)
    {
        // An 18-pixel square gets an inset of 4.5, so the cross spans 9. Small squares keep at
        // least 3 clear at each side.
        double inset = std::max(3.0, std::min(r.cx, r.cy) / 4.0);
        Source(c);
        cairo_set_line_width(cr_, 2);
        cairo_move_to(cr_, r.x + inset, r.y + inset);
        cairo_line_to(cr_, r.x + r.cx - inset, r.y + r.cy - inset);
        cairo_move_to(cr_, r.x + r.cx - inset, r.y + inset);
        cairo_line_to(cr_, r.x + inset, r.y + r.cy - inset);
        cairo_stroke(cr_);
        // There is no save around this drawing, so the width the other helpers count on is put
        // back by hand.
        cairo_set_line_width(cr_, 1);
    }

    // A filled triangle in the middle of r: pointing left (dx -1), right (1) or down (dy 1).
    void Triangle(const Rect &r, int dx, int dy, Colour c)
    {
        // The base is 2 * s long and the tip lies s away from it: in a 16 by 24 rectangle that is
        // 8 and 4. A nonzero dy makes dx irrelevant.
        double cx = r.x + r.cx / 2.0, cy = r.y + r.cy / 2.0, s = std::min(r.cx, r.cy) / 4.0;
        Source(c);
        if (dy) {
            cairo_move_to(cr_, cx - s, cy - s / 2);
            cairo_line_to(cr_, cx + s, cy - s / 2);
            cairo_line_to(cr_, cx, cy + s / 2);
        } else {
            cairo_move_to(cr_, cx - dx * s / 2, cy - s);
            cairo_line_to(cr_, cx - dx * s / 2, cy + s);
            cairo_line_to(cr_, cx + dx * s / 2, cy);
        }
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }

    // One line of text in r, cut with an ellipsis when it is too long; or, `wrapped`, as many
    // lines as it takes (TextMetrics::WrappedHeight).
    void Text(const std::string &text, const Rect &r, Colour c, Align align, bool bold = false,
              bool wrapped = false)
    {
        // At 8 pixels or less the two indents leave no room for text. Returning before the layout
        // is made also leaves nothing to release.
        if (text.empty() || r.cx <= 2 * kTextIndent)
            return;
        PangoLayout *layout = m_.NewLayout(cr_, bold);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        // Pango counts in units of 1/PANGO_SCALE pixel. The wrapping, the ellipsis and the
        // centring below all work within this width.
        pango_layout_set_width(layout, (r.cx - 2 * kTextIndent) * PANGO_SCALE);
        if (wrapped)
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        else
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_alignment(layout,
                                   align == Align::Centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
        Show(layout, r, r.x + kTextIndent, c);
    }

    // One line of text starting at x, only what lies within `clip` showing.
    void TextAt(const std::string &text, int x, const Rect &clip, Colour c)
    {
        if (text.empty() || clip.cx <= 0)
            return;
        // No width is set, so the line is neither wrapped nor shortened, and the clip alone cuts
        // it.
        PangoLayout *layout = m_.NewLayout(cr_);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        Show(layout, clip, x, c);
    }

    // The laid out text from x, centred in the height of `clip` and cut to it; the layout is
    // let go.
    void Show(PangoLayout *layout, const Rect &clip, int x, Colour c)
    {
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        // Keeps the text's clip from cutting the items drawn after it.
        cairo_save(cr_);
        cairo_rectangle(cr_, clip.x, clip.y, clip.cx, clip.cy);
        cairo_clip(cr_);
        Source(c);
        // A 17-pixel line in a clip of 24 starts 3 pixels down. Text taller than the clip starts
        // above it and loses some at both ends.
        cairo_move_to(cr_, x, clip.y + (clip.cy - height) / 2);
        pango_cairo_show_layout(cr_, layout);
        cairo_restore(cr_);
        // Drops the caller's reference, so a layout must not be used after it has been passed
        // here.
        g_object_unref(layout);
    }

    void Record(const DisplayItem &item)
    {
        const Rect &r = item.rect;
        Fill(r, kWhite);
        DrawIcon(cr_, item.text2, r.x + (r.cx - kIconSize) / 2.0, r.y + 2, kIconSize);
        if (item.state & kInUse)
            InUse({r.x + (r.cx - kIconSize) / 2, r.y + 2, kIconSize, kIconSize});
        // The title takes what is left below the icon, and only this part is highlighted when the
        // record is selected.
        Rect title = {r.x, r.y + kRecordTitleTop, r.cx, r.cy - kRecordTitleTop};
        bool selected = item.state & kSelected;
        if (selected)
            Fill(title, kHighlight);
        Text(item.text, title, selected ? kWhite : kBlack, Align::Centre);
    }

    // An icon in use: hatched over and framed, as it is while its program runs.
    void InUse(const Rect &icon)
    {
        cairo_save(cr_);
        cairo_rectangle(cr_, icon.x, icon.y, icon.cx, icon.cy);
        cairo_clip(cr_);
        cairo_set_source_rgba(cr_, kHighlight.r, kHighlight.g, kHighlight.b, 0.6);
        // Each line rises to the right at 45 degrees. Starting a full height to the left covers
        // the upper left corner too: for a 32-pixel icon d runs from -32 to 28, and the clip cuts
        // off what sticks out.
        for (int d = -icon.cy; d < icon.cx; d += 4) {
            cairo_move_to(cr_, icon.x + d, icon.y + icon.cy);
            cairo_line_to(cr_, icon.x + d + icon.cy, icon.y);
        }
        cairo_stroke(cr_);
        cairo_restore(cr_);
        // Drawn after the restore, because this frame lies 2 pixels outside the icon and the clip
        // would remove it.
        Outline({icon.x - 2, icon.y - 2, icon.cx + 4, icon.cy + 4}, kHighlight);
    }

    void GroupBox(const DisplayItem &item)
    {
        const Rect &r = item.rect;
        Fill(r, kFace);
        int half = m_.LineHeight() / 2;
        // The top edge runs through the middle of the title's line.
        Outline({r.x, r.y + half, r.cx, r.cy - half}, kShadow);
        if (item.text.empty())
            return;
        // Text 60 wide gives a width of 68 and a title of 72, which leaves 64 between the indents,
        // enough to avoid an ellipsis. A long title is held 4 pixels short of the box's right
        // edge.
        int width = std::min(m_.TextWidth(item.text) + 2 * kTextIndent, r.cx - 4 * kTextIndent);
        Rect title = {r.x + 2 * kTextIndent, r.y, width + kTextIndent, m_.LineHeight()};
        // Has to follow the outline, since it wipes out the stretch of line behind the title.
        Fill(title, kFace);
        Text(item.text, title, kBlack, Align::Left);
    }

    void CheckBox(const DisplayItem &item, Colour text)
    {
        const Rect &r = item.rect;
        Fill(r, kFace);
        Rect box = {r.x, r.y + (r.cy - kCheckSize) / 2, kCheckSize, kCheckSize};
        Fill(box, kWhite);
        Outline(box, kDark);
        if (item.state & kChecked) {
            Source(text);
            cairo_set_line_width(cr_, 2);
            // The points of the tick are fixed offsets inside a 13-pixel box, so they need
            // changing along with kCheckSize.
            cairo_move_to(cr_, box.x + 3, box.y + 6.5);
            cairo_line_to(cr_, box.x + 5.5, box.y + 9.5);
            cairo_line_to(cr_, box.x + 10, box.y + 3);
            cairo_stroke(cr_);
            cairo_set_line_width(cr_, 1);
        }
        // The focus mark goes around this label and leaves the box out.
        Rect label = {r.x + kCheckSize + 2, r.y, r.cx - kCheckSize - 2, r.cy};
        Text(item.text, label, text, Align::Left);
        if (item.state & kFocused)
            FocusMark(label);
    }

    void DropDown(const DisplayItem &item, Colour text)
    {
        const Rect &r = item.rect;
        // The button is square unless the control is narrow: 120 by 22 gives a button of 22 and a
        // field of 98, while a width of 30 gives 15 to each.
        int button = std::min(r.cy, r.cx / 2);
        Rect field = {r.x, r.y, r.cx - button, r.cy};
        Fill(field, kWhite);
        Outline(field, kDark);
        Text(item.text, field, text, Align::Left);
        if (item.state & kFocused)
            FocusMark({field.x + 2, field.y + 2, field.cx - 4, field.cy - 4});
        Rect arrow = {r.x + r.cx - button, r.y, button, r.cy};
        Fill(arrow, kFace);
        Raised(arrow);
        Triangle(arrow, 0, 1, text);
    }

    void MenuItem(const DisplayItem &item)
    {
        const Rect &r = item.rect;
        bool open = item.state & (kOpen | kSelected);
        Fill(r, open ? kHighlight : kLightFace);
        Colour text = open ? kWhite : kBlack;
        Text(item.text, r, text, Align::Left);
        // The arrow sits in a square at the right end. The text above may use the full width, so
        // it stays clear of the arrow only through the room MenuWidth adds.
        if (item.state & kSubmenu)
            Triangle({r.x + r.cx - r.cy, r.y, r.cy, r.cy}, 1, 0, text);
    }

    cairo_t *cr_;
    const TextMetrics &m_;
};

} // namespace

// Items are painted in the order given, within the clip the caller has set on the context.
void Paint(cairo_t *cr, const std::vector<DisplayItem> &items, const TextMetrics &metrics)
{
    // What no item covers (beside a menu's open submenu) shows the face, not old pixels.
    cairo_set_source_rgb(cr, kFace.r, kFace.g, kFace.b);
    cairo_paint(cr);
    // Only what lies in the clip is painted: a repaint of two records of a folder of thousands
    // costs what it costs in a folder of a few.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Painter painter(cr, metrics);
    Rect container; // the last row of records may begin inside their container and end outside
    for (const DisplayItem &item : items) {
        const Rect &r = item.rect;
        // Noted before the clip test, so that records are not cut to an earlier container when
        // theirs is skipped.
        if (item.kind == ItemKind::Container)
            container = r;
        // Sharing an edge is not enough: an item that ends at x 96 is skipped when the clip starts
        // at 96.
        if (!(r.x < x2 && r.y < y2 && r.x + r.cx > x1 && r.y + r.cy > y1))
            continue;
        if (item.kind != ItemKind::Record && item.kind != ItemKind::RecordLabel) {
            painter.Item(item);
            continue;
        }
        // Each record's clip is undone afterwards; clips only ever shrink, so the next item would
        // otherwise be cut by it as well.
        cairo_save(cr);
        // Inside the container's outline, which stays whole.
        cairo_rectangle(cr, container.x + 1, container.y + 1, container.cx - 2, container.cy - 2);
        cairo_clip(cr);
        painter.Item(item);
        cairo_restore(cr);
    }
}

} // namespace screen
