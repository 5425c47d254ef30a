// The TEF component the program configures: the vendor client chosen by model, the operator
// events every client talks through, and the pin-pad operations an application calls directly.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/TZUDaTEFAPIComum.h"

#include <memory>
#include <optional>

namespace kiv::payments::tef {

enum class TZUDaTEFAPITipo {
    tefApiNenhum, tefApiPayGoWeb, tefApiCliSiTEF, tefApiElgin, tefStoneAutoTEF, tefAditumAPI, tefScopeAPI,
    tefDestaxaAPI, tefTPag, tefEquals, tefDirectPin, tefTXT, tefAuttar
};
[[nodiscard]] QString nomeEnum(TZUDaTEFAPITipo v);
// The model whose name (as nomeEnum prints it) is `nome`, case aside; none for any other text.
[[nodiscard]] std::optional<TZUDaTEFAPITipo> modeloDeNome(const QString& nome);

class TZUDaTEFAPI : public TZUDaTEFAPIComum {
public:
    explicit TZUDaTEFAPI(QString pastaPrograma = QString());
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPI"); }

    [[nodiscard]] TZUDaTEFAPITipo Modelo() const { return m_modelo; }
    // Replaces the client; refused while it is initialised. Clients of vendors not built here
    // leave the bare client (every operation answers its default or the not-implemented error).
    void setModelo(TZUDaTEFAPITipo modelo);
    [[nodiscard]] QString PathDLL() { return TEF().PathDLL; }
    void setPathDLL(const QString& v) { TEF().PathDLL = v; }
    TZUDaTEFAPIExibicaoQRCode ExibicaoQRCode = TZUDaTEFAPIExibicaoQRCode::qrapiAuto;

    std::function<void(TZUDaTEFAPIOperacaoAPI operacao, bool& cancelar)> QuandoEsperarOperacao;
    std::function<void(const QString& mensagem, TZUDaTEFAPITela terminal, int milissegundos)> QuandoExibirMensagem;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& itemSelecionado)> QuandoPerguntarMenu;
    std::function<void(const TZUDaTEFAPIDefinicaoCampo& definicao, QString& resposta, bool& validado, bool& cancelado)>
        QuandoPerguntarCampo;
    std::function<void(const QString& dadosQRCode)> QuandoExibirQRCode;

    // The facade's client is always a pin-pad client (the bare one until a model is chosen).
    [[nodiscard]] TZUDaTEFAPIClass& TEF() { return static_cast<TZUDaTEFAPIClass&>(TZUDaTEFAPIComum::TEF()); }

    void Inicializar() override;

    void ExibirMensagemPinPad(const QString& msgPinPad);
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut = 30000, qint16 minLen = 0, qint16 maxLen = 0);
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut = 30000);
    quint8 VerificarPresencaPinPad();
    QString VersaoAPI();
    void ObterListaImagensPinPad(QStringList& aLista);
    void ObterDimensoesVisorPinPad(quint16& width, quint16& height);
    void ExibirImagemPinPad(const QString& nomeImagem);
    void ApagarImagemPinPad(const QString& nomeImagem);
    void CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream, TZUDaTEFAPIImagemPinPad tipoImagem);
    void CarregarImagemPinPad(const QString& nomeImagem, const QString& arquivo);
    void ExibirQRCodePinPad(const QString& dadosQRCode, const QString& nomeImg = QStringLiteral("QRCODE"),
                            int tamanho = 0);

    // Letters and digits only, eight characters (cut or filled with "0"), upper case.
    [[nodiscard]] static QString NormalizarNomeImagemPinPad(const QString& nome);

private:
    std::unique_ptr<TZUDaTEFAPIClass> criaCliente(TZUDaTEFAPITipo modelo);
    TZUDaTEFAPITipo m_modelo = TZUDaTEFAPITipo::tefApiNenhum;
};

} // namespace kiv::payments::tef
