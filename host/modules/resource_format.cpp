/*
 * Turns a ResourceSet into one flat run of bytes and back. EncodeResources appends each field
 * through Writer, and DecodeResources takes them off the front of the data through Reader, so both
 * sides must keep the same field order and widths. Bad data surfaces in two ways: Reader remembers
 * that it ran short, and AppendInOrder refuses ids out of order. Either one makes the whole decode
 * yield nullopt, never a partial set.
 */
#include "modules/resource_format.h"

#include <algorithm>
#include <array>

namespace modules {
namespace {

constexpr std::array<BYTE, 4> kMagic = {'W', 'P', 'R', 'S'};
constexpr ULONG kVersion = 1;

class Writer
{
  public:
    void U16(USHORT v)
    {
        // Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
        bytes_.push_back(static_cast<BYTE>(v));
        bytes_.push_back(static_cast<BYTE>(v >> 8));
    }
    void S16(SHORT v) { U16(static_cast<USHORT>(v)); }
    void U32(ULONG v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<BYTE>(v >> shift));
    }
    template <typename Bytes> void Counted(const Bytes &bytes)
    {
        U32(static_cast<ULONG>(bytes.size()));
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void Raw(std::span<const BYTE> bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<BYTE> Take() { return std::move(bytes_); }

  private:
    std::vector<BYTE> bytes_;
};

// Reads from untrusted data: every read is checked against what is left, and once one read runs
// past the end the reader stays failed and yields zeros, so callers check Ok() once per record.
class Reader
{
  public:
    explicit Reader(std::span<const BYTE> data) : rest_(data) {}

    bool Ok() const { return ok_; }
    // False after a failed read even if no bytes are left, so it also proves that every read
    // before it succeeded.
    bool AtEnd() const { return ok_ && rest_.empty(); }

    std::span<const BYTE> Take(std::size_t count)
    {
        // The count is compared with what is left, not added to a position, so a huge length
        // cannot wrap round. With 3 bytes left, Take(4) fails, and a later Take(1) fails too.
        if (!ok_ || count > rest_.size()) {
            ok_ = false;
            return {};
        }
        std::span<const BYTE> taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }
    USHORT U16()
    {
        std::span<const BYTE> b = Take(2);
        return b.empty() ? 0 : static_cast<USHORT>(b[0] | b[1] << 8);
    }
    SHORT S16() { return static_cast<SHORT>(U16()); }
    ULONG U32()
    {
        std::span<const BYTE> b = Take(4);
        ULONG v = 0;
        for (std::size_t i = 0; i < b.size(); ++i)
            v |= static_cast<ULONG>(b[i]) << (8 * i);
        return v;
    }
    std::string Text()
    {
        // A length larger than the rest gives an empty span, so no memory is set aside for a false
        // length.
        std::span<const BYTE> b = Take(U32());
        return std::string(b.begin(), b.end());
    }
    std::vector<BYTE> Bytes()
    {
        std::span<const BYTE> b = Take(U32());
        return std::vector<BYTE>(b.begin(), b.end());
    }

  private:
    std::span<const BYTE> rest_;
    bool ok_ = true;
};

// Must write the fields in the order ReadItem reads them; nothing in the bytes marks where a field
// begins.
void WriteItem(Writer &w, const DialogItem &item)
{
    w.U16(item.id);
    w.Counted(item.windowClass);
    w.U32(item.style);
    w.S16(item.x);
    w.S16(item.y);
    w.S16(item.cx);
    w.S16(item.cy);
    w.Counted(item.text);
    w.U16(item.status);
    w.Counted(item.controlData);
}

DialogItem ReadItem(Reader &r)
{
    DialogItem item;
    item.id = r.U16();
    item.windowClass = r.Text();
    item.style = r.U32();
    item.x = r.S16();
    item.y = r.S16();
    item.cx = r.S16();
    item.cy = r.S16();
    item.text = r.Text();
    item.status = r.U16();
    item.controlData = r.Bytes();
    return item;
}

// Appends in strictly ascending id order, which rules out duplicates in the data.
template <typename Map> bool AppendInOrder(Map &map, USHORT id, typename Map::mapped_type value)
{
    // The last key of the map is its largest: after id 5, a second 5 or a 3 is refused and 6 is
    // accepted.
    if (!map.empty() && id <= map.rbegin()->first)
        return false;
    map.emplace_hint(map.end(), id, std::move(value));
    return true;
}

} // namespace

std::vector<BYTE> EncodeResources(const ResourceSet &resources)
{
    Writer w;
    w.Raw(kMagic);
    w.U32(kVersion);
    w.U32(static_cast<ULONG>(resources.strings.size()));
    w.U32(static_cast<ULONG>(resources.dialogs.size()));
    // The map iterates in ascending id order, which is the order AppendInOrder demands on reading.
    for (const auto &[id, text] : resources.strings) {
        w.U16(id);
        w.Counted(text);
    }
    for (const auto &[id, dialog] : resources.dialogs) {
        w.U16(id);
        w.U16(dialog.type);
        w.U16(dialog.status);
        w.U16(dialog.focusItem);
        // Must be at least 1, since DecodeResources refuses a dialog without items.
        w.U32(static_cast<ULONG>(dialog.items.size()));
        for (const DialogItem &item : dialog.items)
            WriteItem(w, item);
    }
    return w.Take();
}

std::optional<ResourceSet> DecodeResources(std::span<const BYTE> data)
{
    Reader r(data);
    std::span<const BYTE> magic = r.Take(kMagic.size());
    // Ok() comes first because a failed Take gives an empty span, which std::equal would accept as
    // a match.
    if (!r.Ok() || !std::equal(magic.begin(), magic.end(), kMagic.begin()) || r.U32() != kVersion)
        return std::nullopt;
    ULONG stringCount = r.U32();
    ULONG dialogCount = r.U32();

    // Counts come from the data: the loops end as soon as the data runs out, and nothing is
    // reserved ahead on their word.
    ResourceSet resources;
    for (ULONG i = 0; i < stringCount && r.Ok(); ++i) {
        USHORT id = r.U16();
        std::string text = r.Text();
        if (!r.Ok() || !AppendInOrder(resources.strings, id, std::move(text)))
            return std::nullopt;
    }
    for (ULONG i = 0; i < dialogCount && r.Ok(); ++i) {
        USHORT id = r.U16();
        DialogTemplate dialog;
        dialog.type = r.U16();
        dialog.status = r.U16();
        dialog.focusItem = r.U16();
        ULONG itemCount = r.U32();
        for (ULONG j = 0; j < itemCount && r.Ok(); ++j)
            dialog.items.push_back(ReadItem(r));
        // An item cut short has already been appended with zeros or empty fields; this check drops
        // it together with its dialog.
        if (!r.Ok() || dialog.items.empty() ||
            !AppendInOrder(resources.dialogs, id, std::move(dialog)))
            return std::nullopt;
    }
    // Refuses bytes left over after the last dialog, and also data that ended within the counts,
    // which read as 0 and skip both loops.
    if (!r.AtEnd())
        return std::nullopt;
    return resources;
}

} // namespace modules
