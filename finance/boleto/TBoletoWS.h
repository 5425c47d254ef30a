#pragma once

// The boleto web-service dispatcher: picks the bank's request writer and reply reader for the
// component's collection type, sends one registration per title (or one list query) over HTTPS
// and leaves the bank's answers in the return model.

#include "TZUDaCedente.h"
#include "platform/net/HttpsClient.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace kiv::finance::boleto {

class TZUDaBoleto;
class TZUDaTitulo;
class TZUDaBoletoRetornoWS;

// Addresses of a bank's service in one environment.
struct TBoletoWSEnderecos {
    QString Token;  // the OAuth2 token address
    QString API;    // the base address of the boleto resources
};

// The reply reader of a bank: its last code and message word the component's error.
class TRetornoEnvioClass {
public:
    virtual ~TRetornoEnvioClass() = default;

    int CodRetorno = 0;
    QString Msg;

    // A registration reply into the title's answer.
    virtual void LerRetorno(const platform::net::HttpResponse& resposta, TZUDaBoletoRetornoWS& retorno) = 0;
    // A list query's reply: one answer per boleto appended to the component's list.
    virtual void LerListaRetorno(const platform::net::HttpResponse& resposta, TZUDaBoleto& boleto) = 0;
    // A token reply; false when the bank refused it (CodRetorno and Msg say why).
    virtual bool LerToken(const platform::net::HttpResponse& resposta, QString& token, QDateTime& validade) = 0;
};

// The request writer of a bank.
class TBoletoWSClass {
public:
    explicit TBoletoWSClass(TZUDaBoleto& boleto) : m_boleto(boleto) {}
    virtual ~TBoletoWSClass() = default;
    TBoletoWSClass(const TBoletoWSClass&) = delete;
    TBoletoWSClass& operator=(const TBoletoWSClass&) = delete;

    // A pause of IntervaloEnvio ms after every QuantidadeMaximoEnvioIntervalo titles; 0: none.
    int QuantidadeMaximoEnvioIntervalo = 0;
    int IntervaloEnvio = 0;

    [[nodiscard]] virtual platform::net::HttpRequest Token(const TBoletoWSEnderecos& enderecos) const = 0;
    [[nodiscard]] virtual platform::net::HttpRequest Inclusao(const TBoletoWSEnderecos& enderecos,
                                                              const TZUDaTitulo& titulo, const QString& token) const = 0;
    [[nodiscard]] virtual platform::net::HttpRequest Consulta(const TBoletoWSEnderecos& enderecos,
                                                              const QString& token) const = 0;

    // The key the bank keeps a registration under: sending the same title with the same number
    // again finds the first registration instead of making a second boleto.
    [[nodiscard]] static QByteArray ChaveIdempotencia(const TZUDaTitulo& titulo);

protected:
    TZUDaBoleto& m_boleto;
};

class TBoletoWS : public TZUDaWebService {
public:
    explicit TBoletoWS(TZUDaBoleto& owner);
    ~TBoletoWS() override;

    // Registers every title of the list, or runs the list query when the list is empty and the
    // operation is tpConsulta. Failures are logged and raised again.
    bool Enviar() override;
    // A new token from the bank's token service, and when it expires.
    bool NovoTokenAutenticacao(QString& token, QDateTime& validade);

    // The reply reader of the last Enviar; null before one was chosen.
    [[nodiscard]] TRetornoEnvioClass* RetornoBanco() const { return m_leitor.get(); }
    [[nodiscard]] const QString& ArquivoLog() const { return m_arquivoLog; }

    // The bank's addresses by collection type and environment; the program may point them
    // elsewhere (a bank's test server) by replacing this.
    static inline std::function<TBoletoWSEnderecos(TZUDaTipoCobranca, TTipoAmbienteWS)> Enderecos;
    [[nodiscard]] static TBoletoWSEnderecos EnderecosPadrao(TZUDaTipoCobranca tipo, TTipoAmbienteWS ambiente);

private:
    void escolheBanco();
    void registra(const QString& linha) const;
    [[nodiscard]] platform::net::HttpResponse executa(const platform::net::HttpRequest& pedido);
    [[nodiscard]] QString obtemToken(const TBoletoWSEnderecos& enderecos);

    TZUDaBoleto& m_boleto;
    std::unique_ptr<TBoletoWSClass> m_escritor;
    std::unique_ptr<TRetornoEnvioClass> m_leitor;
    std::unique_ptr<platform::net::HttpsClient> m_http;
    QString m_arquivoLog;
};

} // namespace kiv::finance::boleto
