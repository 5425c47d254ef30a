#include "server-agent/ui/JanelasDesktop.h"

#ifdef KIV_COM_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace kiv::server_agent::ui {

#ifdef KIV_COM_XCB
namespace {

struct Conexao {
    xcb_connection_t* c = nullptr;
    xcb_window_t raiz = 0;
    Conexao()
    {
        int tela = 0;
        c = xcb_connect(nullptr, &tela);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < tela && it.rem; ++i)
            xcb_screen_next(&it);
        raiz = it.data ? it.data->root : 0;
    }
    ~Conexao()
    {
        if (c)
            xcb_disconnect(c);
    }
    xcb_atom_t atomo(const char* nome) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(nome)), nome), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The property's bytes, at most `limite` 32-bit units.
    std::vector<char> propriedade(xcb_window_t janela, xcb_atom_t nome, xcb_atom_t tipo, uint32_t limite) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, janela, nome, tipo, 0, limite), nullptr), &std::free);
        if (!r)
            return {};
        const char* dados = static_cast<const char*>(xcb_get_property_value(r.get()));
        return std::vector<char>(dados, dados + xcb_get_property_value_length(r.get()));
    }
    std::vector<xcb_window_t> janelas() const
    {
        const std::vector<char> bytes = propriedade(raiz, atomo("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
        std::vector<xcb_window_t> out(bytes.size() / sizeof(xcb_window_t));
        if (!out.empty()) {
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(xcb_window_t));
            return out;
        }
        // No window manager keeps the list: the root's own children are the top-level windows.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> r(
            xcb_query_tree_reply(c, xcb_query_tree(c, raiz), nullptr), &std::free);
        if (r) {
            const xcb_window_t* filhos = xcb_query_tree_children(r.get());
            out.assign(filhos, filhos + xcb_query_tree_children_length(r.get()));
        }
        return out;
    }
    QString titulo(xcb_window_t janela) const
    {
        // 64 units: the 255 characters the check reads.
        std::vector<char> t = propriedade(janela, atomo("_NET_WM_NAME"), atomo("UTF8_STRING"), 64);
        if (!t.empty())
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        t = propriedade(janela, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 64);
        return QString::fromLatin1(t.data(), qsizetype(t.size()));
    }
};

} // namespace

QStringList titulosJanelasDesktop()
{
    const Conexao x;
    QStringList out;
    if (!x.c)
        return out;
    for (xcb_window_t j : x.janelas())
        out.append(x.titulo(j));
    return out;
}

void fechaJanelaDesktop(const QString& titulo)
{
    const Conexao x;
    if (!x.c)
        return;
    const xcb_atom_t fecha = x.atomo("_NET_CLOSE_WINDOW");
    for (xcb_window_t j : x.janelas()) {
        if (x.titulo(j) != titulo)
            continue;
        xcb_client_message_event_t e {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = j;
        e.type = fecha;
        e.data.data32[1] = 2;   // from a program, not the user's pointer
        xcb_send_event(x.c, 0, x.raiz, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&e));
    }
    xcb_flush(x.c);
}
#else
QStringList titulosJanelasDesktop() { return {}; }
void fechaJanelaDesktop(const QString&) {}
#endif

} // namespace kiv::server_agent::ui
