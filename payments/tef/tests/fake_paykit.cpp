// A stand-in for the PayKit TEF library with the same 64 entry points, scripted by the tests
// through the FakePayKit_ calls: results and output texts per entry point, the callbacks a
// transaction drives (run in order inside the next transaction call), and a record of calls.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>

// Keeps results, texts, registered callbacks, dialogue steps and the record in separate
// function-local statics. The program registers its callbacks through the RegPDV functions; a
// transaction call is then recorded, plays all queued steps by calling those callbacks on the
// caller's thread, and last hands back a control number. Simple entry points skip the dialogue and
// only record, return their code and perhaps write a text. Registration has to come before the
// transaction, because a step whose callback is not registered is noted and skipped.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The meaning of a1 to a4 depends on the callback. In general a1 is the message shown, a2 the
// initial content of the output buffer or the list of options, and a3 and a4 further arguments,
// converted with atoi where the callback takes a number.
struct Passo {
    std::string callback, a1, a2, a3, a4;
};

std::map<std::string, int>& retornos()
{
    static std::map<std::string, int> m;
    return m;
}

std::map<std::string, std::string>& textos()
{
    static std::map<std::string, std::string> m;
    return m;
}

// Keyed by the registration function's name without RegPDV, so RegPDVBeep fills "Beep". Steps must
// use the same names.
std::map<std::string, void*>& callbacks()
{
    static std::map<std::string, void*> m;
    return m;
}

std::deque<Passo>& passos()
{
    static std::deque<Passo> d;
    return d;
}

std::string& chamadas()
{
    static std::string s;
    return s;
}

// Adds the call to the record and returns the code scripted for that name, or 0.
int registrar(const char* nome, const std::string& argumentos = std::string())
{
    chamadas() += std::string(nome) + "(" + argumentos + ");";
    const auto it = retornos().find(nome);
    return it == retornos().end() ? 0 : it->second;
}

std::string texto(const char* nome)
{
    const auto it = textos().find(nome);
    return it == textos().end() ? std::string() : it->second;
}

// Skips a null destination, but otherwise copies the whole text and its terminator with no limit:
// a text of 6 characters needs 7 bytes in the caller's buffer.
void escrever(char* destino, const std::string& t)
{
    if (destino)
        std::memcpy(destino, t.c_str(), t.size() + 1);
}

// The stored pointer has lost its type, so F must match the signature the program registered
// exactly; calling through another type is undefined.
template <class F>
F cb(const std::string& nome)
{
    return reinterpret_cast<F>(callbacks()[nome]);
}

// Runs the scripted dialogue; false when the operator cancelled it.
bool dialogo()
{
    bool seguir = true;
    while (seguir && !passos().empty()) {
        // A copy, since pop_front destroys the element while its name and arguments are used until
        // the end of the turn.
        const Passo p = passos().front();
        passos().pop_front();
        const std::string& n = p.callback;
        // Leaves a trace in the record and goes on with the next step; a missing callback does not
        // cancel the dialogue.
        if (!callbacks()[n]) {
            chamadas() += "cb:" + n + "=unregistered;";
            continue;
        }
        char buf[512];
        // The buffer starts with a2, cut to 511 characters. A callback that returns without
        // writing to it leaves a2 as the recorded output.
        std::strncpy(buf, p.a2.c_str(), sizeof buf - 1);
        buf[sizeof buf - 1] = '\0';
        int ret = 0;
        std::string saida;
        if (n == "DisplayTerminal" || n == "DisplayErro" || n == "Mensagem" || n == "MensagemAlerta"
            || n == "PreviewComprovante") {
            cb<void (*)(const char*)>(n)(p.a1.c_str());
        } else if (n == "Beep" || n == "ProcessaMensagens") {
            cb<void (*)()>(n)();
        } else if (n == "MensagemAdicional" || n == "SolicitaConfirmacao") {
            // The answer is recorded but does not stop the dialogue, even for SolicitaConfirmacao,
            // because neither name counts as a question below.
            ret = cb<int (*)(const char*)>(n)(p.a1.c_str());
        } else if (n == "EntraCartao" || n == "EntraDataValidade" || n == "EntraData" || n == "EntraCodigoBarras"
                   || n == "EntraCodigoBarrasLido") {
            ret = cb<int (*)(const char*, char*)>(n)(p.a1.c_str(), buf);
            saida = buf;
        } else if (n == "EntraCodigoSeguranca") {
            ret = cb<int (*)(const char*, char*, int)>(n)(p.a1.c_str(), buf, std::atoi(p.a3.c_str()));
            saida = buf;
        } else if (n == "SelecionaOpcao") {
            // a3 is the option preset before the call. The callback changes it through the
            // pointer, and the value it holds afterwards is recorded.
            int opcao = std::atoi(p.a3.c_str());
            ret = cb<int (*)(const char*, const char*, int*)>(n)(p.a1.c_str(), p.a2.c_str(), &opcao);
            saida = std::to_string(opcao);
        } else if (n == "EntraValor") {
            ret = cb<int (*)(const char*, char*, const char*, const char*)>(n)(p.a1.c_str(), buf, p.a3.c_str(),
                                                                               p.a4.c_str());
            saida = buf;
        } else if (n == "EntraNumero") {
            // The last three arguments are the same for every step; only the texts come from the
            // script.
            ret = cb<int (*)(const char*, char*, const char*, const char*, int, int, int)>(n)(
                p.a1.c_str(), buf, p.a3.c_str(), p.a4.c_str(), 1, 10, 0);
            saida = buf;
        } else if (n == "EntraString" || n == "EntraValorEspecial") {
            ret = cb<int (*)(const char*, char*, const char*)>(n)(p.a1.c_str(), buf, p.a3.c_str());
            saida = buf;
        } else if (n == "OperacaoCancelada") {
            ret = cb<int (*)()>(n)();
            // Only a return of exactly 1 cancels here, unlike the questions below, where any value
            // other than 0 does.
            if (ret == 1)
                seguir = false;
        } else if (n == "SetaOperacaoCancelada" || n == "ImagemAdicional") {
            ret = cb<int (*)(int)>(n)(std::atoi(p.a1.c_str()));
        } else if (n == "Comandos") {
            // The output pointer is always null, so the registered callback has to cope with that.
            ret = cb<int (*)(const char*, char*)>(n)(p.a1.c_str(), nullptr);
        } else if (n == "SelecionaPlanosEx") {
            // Both parameters point to the same buffer, so a write through one is seen through the
            // other. The content is not recorded.
            ret = cb<int (*)(char*, char*)>(n)(buf, buf);
        }
        // Gives entries such as cb:EntraValor=0[1000]; with the return code before the brackets
        // and the output inside them. Callbacks that return nothing show 0.
        chamadas() += "cb:" + n + "=" + std::to_string(ret) + "[" + saida + "];";
        // rfind with position 0 tests for a prefix, so every name starting with Entra counts as a
        // question. A nonzero return from a question ends the dialogue.
        const bool pergunta = n.rfind("Entra", 0) == 0 || n == "SelecionaOpcao";
        if (pergunta && ret != 0)
            seguir = false;
    }
    // Drops the steps after a cancellation, which would otherwise run in the next transaction.
    if (!seguir)
        passos().clear();
    return seguir;
}

// A transaction that hands back a control number: the dialogue runs first.
int transacao(const char* nome, const std::string& argumentos, char* controle)
{
    // Recorded before the dialogue, so the transaction stands ahead of its callbacks in the
    // record. The dialogue runs even when a failure code is scripted, and a cancellation replaces
    // whatever code there was with -1.
    int r = registrar(nome, argumentos);
    if (!dialogo())
        r = -1;
    // The control number is written only on success. It is the text scripted under the
    // transaction's name, or "000000" without one; on failure the caller's buffer is left alone.
    if (r == 0 && controle)
        escrever(controle, texto(nome).empty() ? std::string("000000") : texto(nome));
    return r;
}

// Joins the parts with a bar and treats null as empty. The bar is added only once there is text
// before it, so "10", null and "x" give 10||x, while null and "12" give just 12.
std::string junta(std::initializer_list<const char*> partes)
{
    std::string r;
    for (const char* p : partes) {
        if (!r.empty())
            r += "|";
        r += p ? p : "";
    }
    return r;
}

} // namespace

// Registered callbacks are kept, so a pointer from an earlier test stays in use until it is
// registered again.
FAKE_EXPORT void FakePayKit_Limpar()
{
    retornos().clear();
    textos().clear();
    passos().clear();
    chamadas().clear();
}

FAKE_EXPORT void FakePayKit_Retorno(const char* entrada, int retorno)
{
    retornos()[entrada] = retorno;
}

FAKE_EXPORT void FakePayKit_Texto(const char* entrada, const char* t)
{
    textos()[entrada] = t;
}

FAKE_EXPORT void FakePayKit_Passo(const char* callback, const char* a1, const char* a2, const char* a3, const char* a4)
{
    // Null arguments become empty strings, but callback itself must not be null.
    passos().push_back(Passo{callback, a1 ? a1 : "", a2 ? a2 : "", a3 ? a3 : "", a4 ? a4 : ""});
}

FAKE_EXPORT const char* FakePayKit_Chamadas()
{
    return chamadas().c_str();
}

FAKE_EXPORT void FakePayKit_LimparChamadas()
{
    chamadas().clear();
}

// Runs the scripted dialogue outside any of the library's calls, as a library thread would.
FAKE_EXPORT int FakePayKit_Dialogo()
{
    // Returns 0 when the steps ran through and -1 on cancellation. Only the callbacks enter the
    // record, as no transaction is involved.
    return dialogo() ? 0 : -1;
}

// Entry points defined like this one, through registrar alone, never run the dialogue, so queued
// steps wait for the next transaction.
FAKE_EXPORT int TransacaoCheque() { return registrar("TransacaoCheque"); }
FAKE_EXPORT int TransacaoCartaoCredito(const char* v, const char* c, char* ctl)
{
    // The control buffer is left out of the recorded arguments, since it is output and may not be
    // set yet.
    return transacao("TransacaoCartaoCredito", junta({v, c}), ctl);
}
FAKE_EXPORT int TransacaoCartaoDebito(const char* v, const char* c, char* ctl)
{
    return transacao("TransacaoCartaoDebito", junta({v, c}), ctl);
}
FAKE_EXPORT int TransacaoCartaoVoucher(const char* v, const char* c, char* ctl)
{
    return transacao("TransacaoCartaoVoucher", junta({v, c}), ctl);
}
FAKE_EXPORT int TransacaoCartaoFrota(const char* v, const char* c, char* ctl)
{
    return transacao("TransacaoCartaoFrota", junta({v, c}), ctl);
}
FAKE_EXPORT int TransacaoQRCode(const char* v, const char* c, char* ctl, const char* p)
{
    return transacao("TransacaoQRCode", junta({v, c, p}), ctl);
}
FAKE_EXPORT int TransacaoCancelamentoPagamento(const char* ctl)
{
    // Here the control number is an input: it goes into the record, must not be null, and nothing
    // is written back.
    return transacao("TransacaoCancelamentoPagamento", ctl, nullptr);
}
FAKE_EXPORT int TransacaoPreAutorizacaoCartaoCredito() { return registrar("TransacaoPreAutorizacaoCartaoCredito"); }
FAKE_EXPORT int TransacaoConsultaParcelas() { return registrar("TransacaoConsultaParcelas"); }
FAKE_EXPORT int TransacaoResumoVendas(char* ctl) { return transacao("TransacaoResumoVendas", "", ctl); }
FAKE_EXPORT int TransacaoReimpressaoCupom() { return transacao("TransacaoReimpressaoCupom", "", nullptr); }
FAKE_EXPORT int ConfirmaCartao(const char* ctl) { return registrar("ConfirmaCartao", ctl); }
FAKE_EXPORT int DesfazCartao(const char* ctl) { return registrar("DesfazCartao", ctl); }
FAKE_EXPORT int FinalizaTransacao() { return registrar("FinalizaTransacao"); }
FAKE_EXPORT int ConsultaTransacao(const char* e, const char* l, const char* p, const char* q, char* resp, char* msg)
{
    const int r = registrar("ConsultaTransacao", junta({e, l, p, q}));
    // Written whatever the result code is, unlike a transaction's control number. Without a
    // scripted text the response becomes an empty string, and the message is always empty.
    escrever(resp, texto("ConsultaTransacao"));
    escrever(msg, "");
    return r;
}
FAKE_EXPORT int VersaoDPOS(char* buf)
{
    const int r = registrar("VersaoDPOS");
    escrever(buf, texto("VersaoDPOS"));
    return r;
}
FAKE_EXPORT int InicializaDPOS() { return registrar("InicializaDPOS"); }
FAKE_EXPORT int FinalizaDPOS() { return registrar("FinalizaDPOS"); }
FAKE_EXPORT int IdentificacaoAutomacaoComercial(const char* n, const char* v, const char* c)
{
    return registrar("IdentificacaoAutomacaoComercial", junta({n, v, c}));
}
FAKE_EXPORT int ConfiguraModoDesfazimento(int m) { return registrar("ConfiguraModoDesfazimento", std::to_string(m)); }
FAKE_EXPORT int DefineParametroTransacao(int c, const char* v, int t)
{
    return registrar("DefineParametroTransacao", std::to_string(c) + "|" + v + "|" + std::to_string(t));
}
FAKE_EXPORT int ConfiguraCNPJEstabelecimento(const char* c) { return registrar("ConfiguraCNPJEstabelecimento", c); }
FAKE_EXPORT int ConfiguraEmpresaLojaPDV(const char* e, const char* l, const char* p)
{
    return registrar("ConfiguraEmpresaLojaPDV", junta({e, l, p}));
}
FAKE_EXPORT int ConfiguraComunicacaoDTEF(const char* c) { return registrar("ConfiguraComunicacaoDTEF", c); }
FAKE_EXPORT int BuscaCertificado(const char* u, const char* p) { return registrar("BuscaCertificado", junta({u, p})); }
FAKE_EXPORT int TransacaoEspecial(int c, char* dados)
{
    // dados is both input and output, so the incoming text is recorded before an answer can
    // overwrite it.
    const int r = registrar("TransacaoEspecial", std::to_string(c) + "|" + dados);
    // Answers are scripted per code: code 5 reads the text set for TransacaoEspecial5. If none is
    // set, dados keeps its input. The return code is looked up without the number, so all codes
    // share it.
    const std::string chave = "TransacaoEspecial" + std::to_string(c);
    if (textos().count(chave))
        escrever(dados, textos()[chave]);
    return r;
}
FAKE_EXPORT int LeIdentificacaoPinPad(char* buf)
{
    const int r = registrar("LeIdentificacaoPinPad");
    escrever(buf, texto("LeIdentificacaoPinPad"));
    return r;
}
FAKE_EXPORT int TransacaoFuncoesAdministrativas(const char* v, const char* c, const char* res, char* ctl)
{
    return transacao("TransacaoFuncoesAdministrativas", junta({v, c, res}), ctl);
}
FAKE_EXPORT int TransacaoCartaoCreditoCompleta(const char* v, const char* c, char* ctl, const char* op, const char* pa,
                                               const char* vp, const char* tx, const char* alt, const char* res)
{
    return transacao("TransacaoCartaoCreditoCompleta", junta({v, c, op, pa, vp, tx, alt, res}), ctl);
}
FAKE_EXPORT int TransacaoCartaoDebitoCompleta(const char* v, const char* c, char* ctl, const char* op, const char* pa,
                                              const char* sq, const char* dt, const char* vp, const char* tx,
                                              const char* alt, const char* res)
{
    return transacao("TransacaoCartaoDebitoCompleta", junta({v, c, op, pa, sq, dt, vp, tx, alt, res}), ctl);
}
FAKE_EXPORT int TransacaoCartaoVoucherCompleta() { return registrar("TransacaoCartaoVoucherCompleta"); }
FAKE_EXPORT int TransacaoManualPOSCompleta() { return registrar("TransacaoManualPOSCompleta"); }
FAKE_EXPORT const char* ObtemLogTransacaoJson(const char* ctl)
{
    registrar("ObtemLogTransacaoJson", ctl);
    // Static so that the returned pointer outlives the call; the next call replaces the text.
    static std::string json;
    json = texto("ObtemLogTransacaoJson");
    return json.c_str();
}
FAKE_EXPORT int ForcaAtualizacaoTabelasPinpad() { return registrar("ForcaAtualizacaoTabelasPinpad"); }
FAKE_EXPORT int ExibeImagemPinPadPayKit(const char* a) { return registrar("ExibeImagemPinPadPayKit", a); }
FAKE_EXPORT int ApagaImagemPinPadPayKit(const char* n) { return registrar("ApagaImagemPinPadPayKit", n); }
FAKE_EXPORT int ObtemDadosEmpresaLojaTEF(const char* cnpj, char* empresa, char* loja)
{
    const int r = registrar("ObtemDadosEmpresaLojaTEF", cnpj);
    const std::string t = texto("ObtemDadosEmpresaLojaTEF");
    // One scripted text carries both outputs: "12|0034" gives empresa "12" and loja "0034".
    // Without a bar the whole text goes to empresa and loja is empty.
    const auto barra = t.find('|');
    escrever(empresa, t.substr(0, barra));
    escrever(loja, barra == std::string::npos ? std::string() : t.substr(barra + 1));
    return r;
}

// Defines one registration function per callback name; #nome turns the name into the map key.
// Registering again replaces the pointer, and a null pointer makes the callback count as
// unregistered.
#define FAKE_REG(nome)                                                                                          \
    FAKE_EXPORT int RegPDV##nome(void* f)                                                                       \
    {                                                                                                           \
        callbacks()[#nome] = f;                                                                                 \
        return 0;                                                                                               \
    }

// Each name here must be spelled as in the branches of dialogo, which compare it as text. With
// FAKE_SEM_COMANDOS defined, RegPDVComandos does not exist and a Comandos step is recorded as
// unregistered.
FAKE_REG(DisplayTerminal)
FAKE_REG(DisplayErro)
FAKE_REG(Mensagem)
FAKE_REG(Beep)
FAKE_REG(SolicitaConfirmacao)
FAKE_REG(EntraCartao)
FAKE_REG(EntraDataValidade)
FAKE_REG(EntraData)
FAKE_REG(EntraCodigoSeguranca)
FAKE_REG(SelecionaOpcao)
FAKE_REG(EntraValor)
FAKE_REG(EntraNumero)
FAKE_REG(OperacaoCancelada)
FAKE_REG(SetaOperacaoCancelada)
FAKE_REG(ProcessaMensagens)
FAKE_REG(EntraString)
FAKE_REG(ConsultaAVS)
FAKE_REG(MensagemAdicional)
FAKE_REG(ImagemAdicional)
FAKE_REG(EntraCodigoBarras)
FAKE_REG(EntraCodigoBarrasLido)
FAKE_REG(MensagemAlerta)
FAKE_REG(PreviewComprovante)
FAKE_REG(SelecionaPlanos)
FAKE_REG(SelecionaPlanosEx)
FAKE_REG(EntraValorEspecial)
#ifndef FAKE_SEM_COMANDOS
FAKE_REG(Comandos)
#endif
