// The Elgin TEF library loaded at run time from a full path: its functions bound by name, each
// call and its answer logged, and the operations that build and read the JSON texts it speaks.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QJsonObject>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>

namespace kiv::payments::tef {
enum class TZUDaTEFOperacao;
}

namespace kiv::payments::tef::elgin {

// The library's own file name, looked for in the configured folder.
inline constexpr const char* kArquivoElgin = "E1_Tef01.dll";

class TZUDaTEFElginAPI {
public:
    explicit TZUDaTEFElginAPI(std::function<void(const QString&)> gravarLog);
    ~TZUDaTEFElginAPI();
    TZUDaTEFElginAPI(const TZUDaTEFElginAPI&) = delete;
    TZUDaTEFElginAPI& operator=(const TZUDaTEFElginAPI&) = delete;

    // The library file itself or the folder holding it; either must be a full path.
    QString PathDLL;
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    [[nodiscard]] QString NomeArquivo() const;

    // `dadosLog`, when given, is what the log shows instead of dadosCaptura (a typed password).
    QString SetClientTCP(const QString& ip, int porta);
    QString ConfigurarDadosPDV(const QString& textoPinpad, const QString& versaoAC, const QString& nomeEstabelecimento,
                               const QString& loja, const QString& identificadorPontoCaptura);
    QString IniciarOperacaoTEF(const QString& dadosCaptura);
    QString RecuperarOperacaoTEF(const QString& dadosCaptura);
    QString RealizarPagamentoTEF(int codigoOperacao, const QString& dadosCaptura, bool novaTransacao,
                                 const QString& dadosLog = {});
    QString RealizarPixTEF(const QString& dadosCaptura, bool novaTransacao, const QString& dadosLog = {});
    QString RealizarAdmTEF(int codigoOperacao, const QString& dadosCaptura, bool novaTransacao,
                           const QString& dadosLog = {});
    QString ConfirmarOperacaoTEF(int id, int acao);
    QString FinalizarOperacaoTEF(int id);
    QString RealizarColetaPinPad(int tipoColeta, bool confirmar);
    QString ConfirmarCapturaPinPad(int tipoCaptura, const QString& dadosCaptura);

    using Texto = const char* (*)(const char*);
    struct Funcoes {
        const char* (*SetClientTCP)(const char*, int) = nullptr;
        const char* (*ConfigurarDadosPDV)(const char*, const char*, const char*, const char*, const char*) = nullptr;
        Texto IniciarOperacaoTEF = nullptr;
        Texto RecuperarOperacaoTEF = nullptr;
        const char* (*RealizarPagamentoTEF)(int, const char*, int) = nullptr;
        const char* (*RealizarPixTEF)(const char*, int) = nullptr;
        const char* (*RealizarAdmTEF)(int, const char*, int) = nullptr;
        const char* (*ConfirmarOperacaoTEF)(int, int) = nullptr;
        const char* (*FinalizarOperacaoTEF)(int) = nullptr;
        const char* (*RealizarColetaPinPad)(int, int) = nullptr;
        const char* (*ConfirmarCapturaPinPad)(int, const char*) = nullptr;
    };

private:
    void carregar();
    void descarregar();
    void garantir();
    void log(const QString& linha) const;

    std::function<void(const QString&)> m_log;
    QLibrary m_lib;
    Funcoes m_f;
    bool m_inicializada = false;
};

// The JSON texts the library speaks and the value formats it expects.
namespace TZUDaTEFElginUtils {
// An empty or malformed text gives an object without members.
[[nodiscard]] QJsonObject jsonify(const QString& jsonString);
[[nodiscard]] QString stringify(const QJsonObject& json);
// "tef.retorno" names the member "retorno" inside the object member "tef".
[[nodiscard]] QString getStringValue(const QJsonObject& json, const QString& key);
[[nodiscard]] int getIntegerValue(const QJsonObject& json, const QString& key);
[[nodiscard]] QString getRetorno(const QString& resp);
[[nodiscard]] QString getSequencial(const QString& resp);
[[nodiscard]] QString incrementarSequencial(const QString& sequencial);
[[nodiscard]] QString FloatToJsonString(const platform::Decimal& valor);
[[nodiscard]] QString FormataComprovante(const QString& comprovante);
[[nodiscard]] QString FormatCPF(const QString& s);
[[nodiscard]] QString FormatCNPJ(const QString& s);
[[nodiscard]] QString FormatRG(const QString& s);
[[nodiscard]] QString FormatPhone(const QString& s);
[[nodiscard]] QString OperacaoAdminToElgin(TZUDaTEFOperacao op);
[[nodiscard]] int OperacaoAdminToElginInt(TZUDaTEFOperacao op);
[[nodiscard]] QString RemoveNonNumericChars(const QString& s);
void Split(QChar delimiter, const QString& str, QStringList& lista);
} // namespace TZUDaTEFElginUtils

} // namespace kiv::payments::tef::elgin
