#include "shell/KeyIndicators.h"

#include <QGuiApplication>

#include <unordered_map>
#include <vector>

#if defined(ZELVORA_HAVE_XCB_XKB) && QT_CONFIG(xcb)
#define ZELVORA_READS_XKB 1
#include <xcb/xcb.h>
// The keyboard extension's C header names a field "explicit", a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#endif

namespace zelvora {

namespace {

struct Lock {
    const char* name;  // as the keyboard names its indicator
    int usualBit;      // where it sits on a keyboard that names none
    QString KeyIndicatorTexts::*pane;
    const char* text;
};

constexpr Lock kLocks[] = {
    {"Caps Lock", 0, &KeyIndicatorTexts::caps, "CAP"},
    {"Num Lock", 1, &KeyIndicatorTexts::num, "NUM"},
    {"Scroll Lock", 2, &KeyIndicatorTexts::scroll, "SCRL"},
};

}  // namespace

KeyIndicatorTexts KeyIndicatorTextsFor(const KeyIndicatorState& state)
{
    bool named = false;
    for (const QString& name : state.names)
        named = named || !name.isEmpty();
    KeyIndicatorTexts texts;
    for (const Lock& lock : kLocks) {
        int bit = named ? -1 : lock.usualBit;
        for (int i = 0; named && i < int(state.names.size()); ++i) {
            if (state.names[std::size_t(i)] == QLatin1String(lock.name)) {
                bit = i;
                break;
            }
        }
        // A keyboard that names its indicators but not this one has no such light.
        if (bit >= 0 && (state.on >> bit & 1u) != 0)
            texts.*lock.pane = QLatin1String(lock.text);
    }
    return texts;
}

#ifdef ZELVORA_READS_XKB

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Takes a request's answer, dropping an error: a failed query leaves that part of
// the state unknown, which the caller treats as such.
template <typename Reply, typename Cookie>
ReplyPtr<Reply> answer(xcb_connection_t* connection, Cookie cookie,
                       Reply* (*get)(xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<Reply> reply(get(connection, cookie, &error));
    std::free(error);
    return reply;
}

class XkbIndicatorReader final : public KeyIndicatorReader {
public:
    explicit XkbIndicatorReader(xcb_connection_t* connection) : connection_(connection) {}

    std::optional<KeyIndicatorState> read() override
    {
        // Both questions go out before either answer is awaited: one round trip.
        const xcb_xkb_get_indicator_state_cookie_t stateCookie =
            xcb_xkb_get_indicator_state(connection_, XCB_XKB_ID_USE_CORE_KBD);
        const xcb_xkb_get_names_cookie_t namesCookie =
            xcb_xkb_get_names(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_INDICATOR_NAMES);
        const auto stateReply = answer(connection_, stateCookie, &xcb_xkb_get_indicator_state_reply);
        const auto namesReply = answer(connection_, namesCookie, &xcb_xkb_get_names_reply);
        if (!stateReply)
            return std::nullopt;
        KeyIndicatorState state;
        state.on = stateReply->state;
        if (namesReply)
            fillNames(*namesReply, state);
        return state;
    }

private:
    // The indicator names of a names answer; left empty when the answer holds
    // anything else or claims more names than it carries.
    void fillNames(const xcb_xkb_get_names_reply_t& reply, KeyIndicatorState& state)
    {
        if (reply.which != XCB_XKB_NAME_DETAIL_INDICATOR_NAMES)
            return;
        const void* buffer = xcb_xkb_get_names_value_list(&reply);
        const int size =
            xcb_xkb_get_names_value_list_sizeof(buffer, reply.nTypes, reply.indicators, reply.virtualMods,
                                                reply.groupNames, reply.nKeys, reply.nKeyAliases,
                                                reply.nRadioGroups, reply.which);
        if (size < 0 || std::uint64_t(size) > std::uint64_t(reply.length) * 4)
            return;
        xcb_xkb_get_names_value_list_t values{};
        xcb_xkb_get_names_value_list_unpack(buffer, reply.nTypes, reply.indicators, reply.virtualMods,
                                            reply.groupNames, reply.nKeys, reply.nKeyAliases, reply.nRadioGroups,
                                            reply.which, &values);
        const xcb_atom_t* atoms = xcb_xkb_get_names_value_list_indicator_names(&values);
        const int count = xcb_xkb_get_names_value_list_indicator_names_length(&reply, &values);
        // One name per indicator that has one, in the order of the indicators.
        std::vector<std::pair<int, xcb_atom_t>> named;
        int next = 0;
        for (int bit = 0; bit < 32 && next < count; ++bit)
            if ((reply.indicators >> bit & 1u) != 0)
                named.emplace_back(bit, atoms[next++]);
        resolve(named);
        for (const auto& [bit, atom] : named)
            if (const auto known = atomNames_.find(atom); known != atomNames_.end())
                state.names[std::size_t(bit)] = known->second;
    }

    // Learns the text of every atom not seen before, all asked at once. Atoms keep
    // their names for the life of the server, so each is asked once.
    void resolve(const std::vector<std::pair<int, xcb_atom_t>>& named)
    {
        std::vector<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
        for (const auto& [bit, atom] : named)
            if (atom != XCB_ATOM_NONE && atomNames_.find(atom) == atomNames_.end())
                asked.emplace_back(atom, xcb_get_atom_name(connection_, atom));
        for (const auto& [atom, cookie] : asked) {
            const auto reply = answer(connection_, cookie, &xcb_get_atom_name_reply);
            // Not cached on failure: asked again next time.
            if (reply)
                atomNames_[atom] =
                    QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        }
    }

    xcb_connection_t* connection_;
    std::unordered_map<xcb_atom_t, QString> atomNames_;
};

}  // namespace

#endif

std::unique_ptr<KeyIndicatorReader> CreateKeyIndicatorReader()
{
#ifdef ZELVORA_READS_XKB
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(x11->connection(), &xcb_xkb_id);
    if (xkb == nullptr || xkb->present == 0)
        return nullptr;
    return std::make_unique<XkbIndicatorReader>(x11->connection());
#else
    return nullptr;
#endif
}

}  // namespace zelvora
