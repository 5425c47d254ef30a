// A stand-in for the TPag library with its entry points, scripted by the tests through the
// FakeTPag_ calls: return codes, the callbacks a transaction raises, the stored transactions and
// a record of calls.
#include "payments/tef/tpag/TPagLibC.h"

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string& chamadas()
{
    static std::string s;
    return s;
}

std::map<std::string, int>& retornos()
{
    static std::map<std::string, int> m;
    return m;
}

std::string& roteiro()
{
    static std::string s;
    return s;
}

TPagCallbackDmSDK& callbacks()
{
    static TPagCallbackDmSDK c{};
    return c;
}

// A stored transaction with the texts it points to.
struct Registro {
    std::map<std::string, std::string> textos;
    TPagTransactionPartial t{};
};

std::map<std::string, std::string> campos(const std::string& descricao)
{
    std::map<std::string, std::string> m;
    std::stringstream ss(descricao);
    std::string item;
    while (std::getline(ss, item, ';')) {
        const auto p = item.find('=');
        if (p != std::string::npos)
            m[item.substr(0, p)] = item.substr(p + 1);
    }
    return m;
}

void montar(Registro& r, const std::string& descricao)
{
    r.textos = campos(descricao);
    auto texto = [&](const char* n) -> const char* {
        const auto it = r.textos.find(n);
        return it == r.textos.end() ? nullptr : it->second.c_str();
    };
    auto numero = [&](const char* n) -> long long {
        const auto it = r.textos.find(n);
        return it == r.textos.end() ? 0 : std::stoll(it->second);
    };
    r.t.nsuRequest = texto("nsuRequest");
    r.t.amount = numero("amount");
    r.t.typeTransaction = texto("typeTransaction");
    r.t.installments = static_cast<std::int32_t>(numero("installments"));
    r.t.transactionStatus = static_cast<std::uint32_t>(numero("transactionStatus"));
    r.t.date = numero("date");
    r.t.nsuResponse = texto("nsuResponse");
    r.t.transactionReceipt = texto("transactionReceipt");
    r.t.brand = texto("brand");
    r.t.merchantCode = texto("merchantCode");
    r.t.nsuAcquirer = texto("nsuAcquirer");
    r.t.authAcquirer = texto("authAcquirer");
    r.t.printReceipt = numero("printReceipt") != 0;
    r.t.panMasked = texto("panMasked");
}

std::map<unsigned, Registro>& ultimas()
{
    static std::map<unsigned, Registro> m;
    return m;
}

std::vector<TPagTransactionPartial>& lista()
{
    static std::vector<TPagTransactionPartial> l;
    return l;
}

std::deque<Registro>& registrosLista()
{
    static std::deque<Registro> d;
    return d;
}

std::string& recibo()
{
    static std::string s;
    return s;
}

int registrar(const char* funcao, const std::string& argumentos = std::string())
{
    chamadas() += std::string(funcao) + "(" + argumentos + ");";
    const auto it = retornos().find(funcao);
    return it == retornos().end() ? 0 : it->second;
}

std::string n(long long v)
{
    return std::to_string(v);
}

std::vector<std::string> partes(const std::string& s, char sep)
{
    std::vector<std::string> r;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep))
        r.push_back(item);
    return r;
}

// Runs the script of callbacks: "P:code:text", "E:code:text", "S:text", "A" (may the customer go
// on?), "M:option:item|item", "Q:options:title:data:extra"; steps separated by ";". Returns a
// return code when the script stops the operation (13 when cancelled), else -1.
int executarRoteiro()
{
    const TPagCallbackDmSDK& c = callbacks();
    for (const std::string& passo : partes(roteiro(), ';')) {
        const std::vector<std::string> p = partes(passo, ':');
        if (p.empty())
            continue;
        if (p[0] == "P")
            c.messageProcess(std::stoi(p[1]), p[2].c_str());
        else if (p[0] == "E")
            c.messageError(std::stoi(p[1]), p[2].c_str());
        else if (p[0] == "S")
            c.messageSuccess(p[1].c_str());
        else if (p[0] == "A") {
            if (c.AbortProcess() == 1) {
                chamadas() += "abortado;";
                return 13;
            }
        } else if (p[0] == "M") {
            std::vector<std::string> itens = partes(p[2], '|');
            std::vector<const char*> ptrs;
            for (const std::string& i : itens)
                ptrs.push_back(i.c_str());
            const auto declarados = static_cast<std::int32_t>(ptrs.size() + 2);
            ptrs.push_back(nullptr);
            const int escolha = c.menuProcess(static_cast<std::uint32_t>(std::stoi(p[1])), ptrs.data(), declarados);
            chamadas() += "menu=" + n(escolha) + ";";
            if (escolha < 0)
                return 13;
        } else if (p[0] == "Q") {
            TPagRequestData d{p[2].c_str(), p[3].c_str(), p[4].c_str()};
            c.requestProcess(std::stoi(p[1]), &d);
        }
    }
    return -1;
}

} // namespace

// scripting
FAKE_EXPORT void FakeTPag_Limpar()
{
    chamadas().clear();
    retornos().clear();
    roteiro().clear();
    ultimas().clear();
    registrosLista().clear();
    lista().clear();
    recibo().clear();
}
FAKE_EXPORT void FakeTPag_LimparChamadas()
{
    chamadas().clear();
}
FAKE_EXPORT const char* FakeTPag_Chamadas()
{
    return chamadas().c_str();
}
FAKE_EXPORT void FakeTPag_Retorno(const char* funcao, int codigo)
{
    retornos()[funcao] = codigo;
}
FAKE_EXPORT void FakeTPag_Roteiro(const char* passos)
{
    roteiro() = passos;
}
// The last transaction (type 0) or cancellation (type 1) as "name=value;..." of the record's fields.
FAKE_EXPORT void FakeTPag_Ultima(unsigned tipo, const char* descricao)
{
    montar(ultimas()[tipo], descricao);
}
FAKE_EXPORT void FakeTPag_Lista(const char* descricao)
{
    registrosLista().emplace_back();
    montar(registrosLista().back(), descricao);
}
FAKE_EXPORT void FakeTPag_Recibo(const char* texto)
{
    recibo() = texto;
}

// the library
FAKE_EXPORT std::int32_t configuration(TPagPOSConfig* config, TPagCallbackDmSDK* cb)
{
    callbacks() = *cb;
    return registrar("configuration", n(config->posHasStripeReader) + "," + n(config->posHasPrinter) + ","
                                          + n(config->posHasDisplay));
}
FAKE_EXPORT std::int32_t initialization(const char* id)
{
    const int r = registrar("initialization", id);
    if (r != 0)
        executarRoteiro();
    return r;
}
FAKE_EXPORT std::int32_t transaction(TPagTransactionParams p)
{
    const std::string args = n(p.amount) + "," + n(p.creditType) + "," + n(p.cardType) + "," + n(p.transactionType)
                             + "," + n(p.installment) + "," + n(p.isTyped);
    chamadas() += "transaction(" + args + ");";
    const int parada = executarRoteiro();
    if (parada >= 0)
        return parada;
    const auto it = retornos().find("transaction");
    return it == retornos().end() ? 0 : it->second;
}
FAKE_EXPORT std::int32_t cancellation(const char* nsu, std::uint32_t tipo)
{
    return registrar("cancellation", std::string(nsu) + "," + n(tipo));
}
FAKE_EXPORT std::int32_t updateTable()
{
    return registrar("updateTable");
}
FAKE_EXPORT TPagTransactionPartial* listTransactionsStore(TPagTransactionFilter f, std::int32_t* num, std::int32_t* erro)
{
    std::string args = n(f.startDate) + "," + n(f.endDate) + ",status";
    for (int i = 0; i < f.statusSize; ++i)
        args += " " + n(f.status[i]);
    args += ",read";
    for (int i = 0; i < f.readCardTypeSize; ++i)
        args += " " + n(f.readCardType[i]);
    *erro = registrar("listTransactionsStore", args);
    lista().clear();
    for (const Registro& r : registrosLista())
        lista().push_back(r.t);
    *num = static_cast<std::int32_t>(lista().size());
    return lista().empty() ? nullptr : lista().data();
}
FAKE_EXPORT TPagTransactionPartial* lastTransactionStore(std::uint32_t tipo, std::int32_t* erro)
{
    *erro = registrar("lastTransactionStore", n(tipo));
    const auto it = ultimas().find(tipo);
    if (it == ultimas().end())
        return nullptr;
    return new TPagTransactionPartial(it->second.t);
}
FAKE_EXPORT void freeTransactionPartialList(TPagTransactionPartial* p, std::int32_t num)
{
    registrar("freeTransactionPartialList", n(num));
    if (num == -1)
        delete p;
}
FAKE_EXPORT std::int32_t resetTerminal()
{
    return registrar("resetTerminal");
}
#ifndef FAKE_SEM_LASTRECEIPT
FAKE_EXPORT const char* lastReceipt(std::int32_t consumidor, std::int32_t cancelamento, std::int32_t reimpressao,
                                    std::int32_t* erro)
{
    *erro = registrar("lastReceipt", n(consumidor) + "," + n(cancelamento) + "," + n(reimpressao));
    return recibo().c_str();
}
#endif
