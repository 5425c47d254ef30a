#pragma once

// The one entry of online boleto registration. The component makes one dispatcher per call; it
// picks the bank's request writer and reply reader (by collection type, API version and
// integration service), has the writer build and send one request per title (or one list
// query), hands each reply to the reader, which fills the title's return record, and logs.

#include "BoletoWSTipos.h"
#include "TBoletoWSHttp.h"
#include "TBoletoWSLog.h"
#include "TZUDaBoletoWebServiceURL.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/base/TLeitor.h"
#include "finance/boleto/TZUDaCedente.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace kiv::finance::boleto {

class TBoletoWS;
struct TBoletoWSBanco;
class TOAuth;
class TZUDaBoleto;
class TZUDaTitulo;
class TZUDaBoletoRetornoWS;

// Base of every reply reader.
class TRetornoEnvioClass {
public:
    explicit TRetornoEnvioClass(TZUDaBoleto& AZUDaBoleto);
    virtual ~TRetornoEnvioClass();
    TRetornoEnvioClass(const TRetornoEnvioClass&) = delete;
    TRetornoEnvioClass& operator=(const TRetornoEnvioClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TRetornoEnvioClass"); }

    // A list reply into the component's list of returns.
    virtual bool LerListaRetorno();
    // One title's reply into its return record.
    virtual bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS);
    // The reply of the title at the index (or the list reply).
    virtual bool RetornoEnvio(int AIndex);

    // Empties the reply, the request and the code (the message and the HTTP status stay).
    void Clear();
    [[nodiscard]] const QString& RetWS() const { return FRetWS; }
    void SetRetWS(const QString& texto) { FRetWS = texto.trimmed(); }
    QString FEnvWS;  // the request that produced the reply

    int CodRetorno = 0;  // HTTP status, or the socket error when there is none
    QString Msg;         // transport summary
    int HTTPResultCode = 0;

protected:
    TZUDaBoleto& FZUDaBoleto;
    TZUDaTitulo* FZUDaTitulo = nullptr;
    QString FRetWS;
    fiscal::TLeitor FLeitor;
};

// Base of every request writer.
class TBoletoWSClass {
public:
    explicit TBoletoWSClass(TBoletoWS& ABoletoWS);
    virtual ~TBoletoWSClass();
    TBoletoWSClass(const TBoletoWSClass&) = delete;
    TBoletoWSClass& operator=(const TBoletoWSClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TBoletoWSClass"); }

    // Builds the request of FTitulo (or the list query) and returns its text.
    virtual void GerarRemessa(QString& AText);
    // Sends the built request.
    virtual bool Enviar();
    virtual bool NovoTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken, bool ANewForceToken);
    // Run once after construction, where a base needs a slot of the bank client.
    virtual void Iniciar() {}
    // Whether the bank answers tpConsultaDetalhe for one title: then a step whose answer was lost
    // is looked up before anything is sent again.
    [[nodiscard]] virtual bool ConsultaRegistro() const { return false; }
    // Whether a return record read from such a query (or from a registration's answer) shows the
    // title registered: a success status, no rejection and the bank's line or barcode.
    [[nodiscard]] virtual bool TituloRegistrado(const TZUDaBoletoRetornoWS& ARetornoWS) const;
    // Whether the successful answer of the step `op` says the bank took it: no rejection, and for a
    // registration the bank's line or barcode.
    [[nodiscard]] virtual bool PassoConcluido(TOperacao op, const TZUDaBoletoRetornoWS& ARetornoWS) const;
    // Whether the bank changes a registered title online with this occurrence: the due date
    // everywhere the bank takes changes; the value only where its API has that change.
    [[nodiscard]] virtual bool AceitaAlteracao(TZUDaTipoOcorrencia AOcorrencia) const
    {
        return AOcorrencia == TZUDaTipoOcorrencia::toRemessaAlterarVencimento;
    }
    // Whether the bank's API cancels a boleto (tpCancelar); elsewhere a cancelled title's boleto is
    // written off (tpBaixa).
    [[nodiscard]] virtual bool OfereceCancelamento() const { return false; }
    // Whether the bank refused a registration because it holds that title already: HTTP 409, or its
    // message says so ("duplicado", "já registrado", "já cadastrado", "já incluído", "já existe").
    [[nodiscard]] virtual bool RegistroExistente(const TZUDaBoletoRetornoWS& ARetornoWS) const;
    // Whether a successful answer of the bank's query holds no title at all (an empty list).
    [[nodiscard]] virtual bool TituloAusente(const TZUDaBoletoRetornoWS& AConsulta) const;
    // Whether the bank's query of the title shows the step `op` already taken: registered; written
    // off or cancelled; or holding the due date and value the change sends.
    [[nodiscard]] virtual bool PassoNaConsulta(TOperacao op, const TZUDaBoletoRetornoWS& AConsulta,
                                               const TZUDaTitulo& ATitulo) const;

    TZUDaBoleto* FBoleto = nullptr;
    TZUDaTitulo* FTitulo = nullptr;
    TZUDaWebService* FDFeSSL = nullptr;
    std::unique_ptr<TBoletoWSHttp> FHTTPSend;
    TBoletoWS& FBoletoWS;
    std::unique_ptr<TOAuth> FOAuth;
    std::unique_ptr<TZUDaBoletoWebServiceURL> FPURL;
    QString FRetornoWS;
    QString FPDadosMsg;
    QString FTipoRegistro = QStringLiteral("xml");
    quint32 FQuantidadeMaximoEnvioIntervalo = 0;
    quint32 FIntervaloEnvio = 0;
    fiscal::TGerador FGerador;
    // The last request was handed to the network; and it went out but no whole answer came
    // (time-out, broken connection, a cut or over-long body).
    bool FEnviado = false;
    bool FSemResposta = false;

protected:
    [[nodiscard]] TZUDaBoleto& Boleto() const { return *FBoleto; }
    [[nodiscard]] TOperacao Operacao() const;
    void DoLog(const QString& AMessage, TNivelLog ANivel) const;
    // The steps of an exchange, then `fim` also when a step raised (the exception goes on after
    // it); the result is fim's.
    static bool ExecutarEnvio(const std::function<void()>& passos, const std::function<bool()>& fim);
    // "Retorno Envio: " and the reply, or the error code and the reply, at the debug level.
    void LogRetorno(bool sucesso, int codRetorno) const;
};

class TBoletoWS : public TZUDaWebService {
public:
    explicit TBoletoWS(TZUDaBoleto& AOwner);
    ~TBoletoWS() override;

    bool Enviar() override;
    virtual bool NovoTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken);
    void DoLog(const QString& AMessage, TNivelLog ANivel) const { FLog.DoLog(AMessage, ANivel); }

    [[nodiscard]] TRetornoEnvioClass* RetornoBanco() const { return FRetornoBanco.get(); }
    [[nodiscard]] TBoletoWSClass* Escritor() const { return FBoletoWSClass.get(); }
    [[nodiscard]] TZUDaBoleto& Boleto() const { return FBoleto; }
    [[nodiscard]] TBoletoWSLog& Log() { return FLog; }
    [[nodiscard]] const QString& ArquivoLog() const { return FLog.ArquivoLog(); }
    [[nodiscard]] const QString& RetornoWS() const { return FRetornoWS; }

    // Keeps the writer and reader when the bank type is the one they were made for.
    void SelecionarBanco(TZUDaTipoCobranca ABanco);

protected:
    // Makes the writer and reader of the row chosen (none: the bases).
    virtual void CriarCliente(const TBoletoWSBanco* linha);
    std::unique_ptr<TBoletoWSClass> FBoletoWSClass;
    std::unique_ptr<TRetornoEnvioClass> FRetornoBanco;

private:
    struct Troca;
    enum class Consulta : std::uint8_t { Falhou, Ausente, Presente };
    // One title: its request (and reply read); a step (registration, change, write-off,
    // cancellation) judged, and when its outcome is unknown, the title looked up at the bank
    // before it is sent a second time.
    bool enviarTitulo(int indice);
    bool enviarUm(int indice);
    bool enviarPasso(int indice);
    [[nodiscard]] Troca trocar(int indice);
    [[nodiscard]] TZUDaDesfechoWS julgar(TOperacao op, const Troca& t, TZUDaBoletoRetornoWS& r) const;
    [[nodiscard]] Consulta consultar(int indice);
    void logFalha(const QString& mensagem);

    TZUDaTipoCobranca FBanco = TZUDaTipoCobranca::cobNenhum;
    TZUDaBoleto& FBoleto;
    QString FRetornoWS;
    TBoletoWSLog FLog;
};

// One row of the selection table: a bank type, the API versions it serves (empty: any), and
// how its writer and reader are made.
struct TBoletoWSBanco {
    TZUDaTipoCobranca tipo;
    bool (*versao)(const QString& maiusculas, int numero);
    std::unique_ptr<TBoletoWSClass> (*escritor)(TBoletoWS&);
    std::unique_ptr<TRetornoEnvioClass> (*leitor)(TZUDaBoleto&);
};

template <typename W, typename R>
constexpr TBoletoWSBanco LinhaBoletoWS(TZUDaTipoCobranca tipo, bool (*versao)(const QString&, int) = nullptr)
{
    return {tipo, versao, [](TBoletoWS& ws) -> std::unique_ptr<TBoletoWSClass> { return std::make_unique<W>(ws); },
            [](TZUDaBoleto& b) -> std::unique_ptr<TRetornoEnvioClass> { return std::make_unique<R>(b); }};
}

// The rows in the order they are tried (TBoletoWSBancos.cpp).
[[nodiscard]] const QList<TBoletoWSBanco>& BancosBoletoWS();
// The row of an integration service, which serves every bank (none: the bases).
[[nodiscard]] const TBoletoWSBanco* IntegradoraBoletoWS(TZUDaIntegradoraBoleto AIntegradora);

// The idempotency key of a title: its own numbers, stored with it before the first send, so a
// send repeated after a lost answer carries the same key.
[[nodiscard]] QByteArray ChaveIdempotencia(const TZUDaTitulo& titulo);

} // namespace kiv::finance::boleto
