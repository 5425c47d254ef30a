// The base of every vendor client that talks to the operator and the pin-pad: the operator-event
// types, the pin-pad operations with their defaults, and the end of every operation.
#pragma once

#include "payments/tef/TZUDaTEFAPIComumClass.h"

#include <QByteArray>
#include <QStringList>

namespace kiv::payments::tef {

// Told to QuandoEsperarOperacao as the reason for the wait; the handler may set its cancel flag in
// reply.
enum class TZUDaTEFAPIOperacaoAPI {
    opapiFluxoAPI, opapiAguardaUsuario, opapiPinPad, opapiPinPadLerCartao, opapiPinPadDigitacao, opapiRemoveCartao,
    opapiLeituraQRCode
};
// Travels with each message to QuandoExibirMensagem and says which screen it is meant for.
enum class TZUDaTEFAPITela { telaTodas, telaOperador, telaCliente };
// Initialising the facade without a QuandoExibirQRCode handler forces qrapiExibirPinPad.
enum class TZUDaTEFAPIExibicaoQRCode { qrapiNaoSuportado, qrapiAuto, qrapiExibirPinPad, qrapiExibirAplicacao };
enum class TZUDaTEFAPITiposEntrada { tedApenasLeitura, tedTodos, tedNumerico, tedAlfabetico, tedAlfaNum };
enum class TZUDaTEFAPITipoBarras { tbQualquer, tbDigitado, tbLeitor };
enum class TZUDaTEFAPIValidacaoDado {
    valdNenhuma, valdNaoVazio, valdDigMod10, valdCPF, valdCNPJ, valdCPFouCNPJ, valdMesAno, valdDiaMesAno,
    valdDuplaDigitacao, valdSenhaGerente, valdSenhaLojista, valdSenhaTecnica, valdQuantidadeParcelas
};
// The facade's file overload picks imgPNG for a ".png" suffix and imgJPG for the rest.
enum class TZUDaTEFAPIImagemPinPad { imgJPG, imgPNG };
// The numeric value indexes the name table behind nomeEnum. Add, remove or move a kind in both
// places together, and see whether LimitesDadoPinPad needs a case for it.
enum class TZUDaTEFAPIDadoPinPad {
    dpDDD, dpRedDDD, dpFone, dpRedFone, dpDDDeFone, dpRedDDDeFone, dpCPF, dpRedCPF, dpRG, dpRedRG, dp4UltDigitos,
    dpCodSeguranca, dpCNPJ, dpRedCNPJ, dpDataDDMMAAAA, dpDataDDMMAA, dpDataDDMM, dpDiaDD, dpMesMM, dpAnoAA,
    dpAnoAAAA, dpDataNascimentoDDMMAAAA, dpDataNascimentoDDMMAA, dpDataNascimentoDDMM, dpDiaNascimentoDD,
    dpMesNascimentoMM, dpAnoNascimentoAA, dpAnoNascimentoAAAA, dpIdentificacao, dpCodFidelidade, dpNumeroMesa,
    dpQtdPessoas, dpQuantidade, dpNumeroBomba, dpNumeroVaga, dpNumeroGuiche, dpCodVendedor, dpCodGarcom,
    dpNotaAtendimento, dpNumeroNotaFiscal, dpNumeroComanda, dpPlacaVeiculo, dpQuilometragem,
    dpQuilometragemInicial, dpQuilometragemFinal, dpPorcentagem, dpPesquisaSatisfacao0_10,
    dpAvalieAtendimento0_10, dpToken, dpNumeroCartao, dpNumeroParcelas, dpCodigoPlano, dpCodigoProduto
};
[[nodiscard]] QString nomeEnum(TZUDaTEFAPIDadoPinPad v);

// One value to ask the operator for.
struct TZUDaTEFAPIDefinicaoCampo {
    QString TituloPergunta;
    QString MascaraDeCaptura;
    // The default is read-only, so a definition meant to collect an answer must set this.
    TZUDaTEFAPITiposEntrada TipoDeEntrada = TZUDaTEFAPITiposEntrada::tedApenasLeitura;
    qint32 TamanhoMinimo = 0;
    qint32 TamanhoMaximo = 0;
    // Unsigned, so a negative bound cannot be expressed and would wrap to a large one.
    quint32 ValorMinimo = 0;
    quint32 ValorMaximo = 0;
    bool OcultarDadosDigitados = false;
    TZUDaTEFAPIValidacaoDado ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdNenhuma;
    QString ValorInicial, MsgErroDeValidacao, MsgErroDadoMaior, MsgErroDadoMenor, MsgConfirmacaoDuplaDigitacao;
    TZUDaTEFAPITipoBarras TipoEntradaCodigoBarras = TZUDaTEFAPITipoBarras::tbQualquer;
    qint32 TipoCampo = 0;
};

// Vendor clients override what their pin-pad supports and inherit the rest. The facade logs each
// pin-pad call before it gets here, so an override need not log it again.
class TZUDaTEFAPIClass : public TZUDaTEFAPIComumClass {
public:
    using TZUDaTEFAPIComumClass::TZUDaTEFAPIComumClass;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClass"); }

    // Every operation ends by reading the vendor's answer into the last response.
    void EncerrarOperacao() override;

    virtual void ExibirMensagemPinPad(const QString& msgPinPad);
    // The facade's default for both lengths is 0, which sets no useful range by itself;
    // LimitesDadoPinPad can supply one for the kinds it knows.
    virtual QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen);
    virtual int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut);
    virtual quint8 VerificarPresencaPinPad();
    // The facade passes in an emptied list, so an override can simply append.
    virtual void ObterListaImagensPinPad(QStringList& aLista);
    // Both results are written through the references; the automatic QR code size is taken from
    // the shorter one.
    virtual void ObterDimensoesVisorPinPad(quint16& width, quint16& height);
    // Called from the facade, the name is already eight upper-case letters or digits, here and in
    // the two operations below.
    virtual void ExibirImagemPinPad(const QString& nomeImagem);
    virtual void ApagarImagemPinPad(const QString& nomeImagem);
    virtual void CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                                      TZUDaTEFAPIImagemPinPad tipoImagem);
    virtual QString VersaoAPI();

    // The default lengths of a pin-pad value by its kind; other kinds keep the caller's.
    static void LimitesDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, qint16& minLen, qint16& maxLen);
};

} // namespace kiv::payments::tef
