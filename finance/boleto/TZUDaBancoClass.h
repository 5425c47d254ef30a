#pragma once

// Base of every bank layout: the bank's constants and the generic barcode, typeable line and
// due-date factor. A bank overrides only what it does differently.

#include "TZUDaTitulo.h"
#include "fiscal/base/TZUDaCalcDigito.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {

class TZUDaBanco;
class TZUDaBoleto;
class TZUDaCedente;

class TZUDaBancoClass {
public:
    // Without a selector the layout stands alone: what needs the beneficiary or the component raises.
    explicit TZUDaBancoClass(TZUDaBanco* banco = nullptr) : m_banco(banco) {}
    virtual ~TZUDaBancoClass() = default;
    TZUDaBancoClass(const TZUDaBancoClass&) = delete;
    TZUDaBancoClass& operator=(const TZUDaBancoClass&) = delete;

    int Digito = 0;
    QString Nome = QStringLiteral("Não definido");
    int Numero = 0;
    // Shared by every digit computation of the layout; each use sets it up first.
    mutable fiscal::TZUDaCalcDigito Modulo;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    int TamanhoNumeroDocumento = 15;
    QStringList OrientacoesBanco;
    QString CodigosMoraAceitos = QStringLiteral("12");
    QString CodigosGeracaoAceitos = QStringLiteral("0123456789");
    unsigned NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    unsigned CasasDecimaisMoraJuros = 2;
    int ModuloMultiplicadorInicial = 0;
    int ModuloMultiplicadorFinal = 0;
    int ModuloMultiplicadorAtual = 0;
    QString CodParametroMovimento;
    QString DensidadeGravacao;
    int QtdRegsLote = 0;
    int QtdRegsCobranca = 0;
    platform::Decimal VlrRegsCobranca;
    int DigitosSequencialArquivoRemessa = 2;

    // The layout choice of a layout that stands alone; under a selector the component's counts.
    TZUDaLayoutRemessa LayoutRemessa = TZUDaLayoutRemessa::c400;

    [[nodiscard]] TZUDaBanco* ZUDaBanco() const { return m_banco; }

    [[nodiscard]] QString LocalPagamento() const { return GetLocalPagamento(); }

    [[nodiscard]] virtual QString GetLocalPagamento() const;
    // Whether the bank gives the title its nosso número (the remittance sends it unnumbered): a boleto
    // printed before the bank's return would carry a number the bank does not know.
    [[nodiscard]] virtual bool BancoNumera(const TZUDaTitulo& titulo) const
    {
        (void)titulo;
        return false;
    }
    [[nodiscard]] virtual QString CalcularDigitoCodigoBarras(const QString& codigoBarras43) const;
    [[nodiscard]] virtual QString CalcularFatorVencimento(const QDate& data) const;
    [[nodiscard]] virtual QString FormatarMoraJurosRemessa(int largura, const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineDigitoCalculado() const;
    [[nodiscard]] virtual QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineEspecieDoc(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineTipoSacado(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineTipoSacadoAvalista(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCarteiraEnvio(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCaracTitulo(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCodigoProtesto(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineTipoDiasProtesto(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCodigoMoraJuros(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineDataMoraJuros(const TZUDaTitulo& titulo, const QString& formato) const;
    [[nodiscard]] virtual QString DefineCodigoDesconto(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineDataDesconto(const TZUDaTitulo& titulo, const QString& formato) const;
    [[nodiscard]] virtual QString DefineDataMulta(const TZUDaTitulo& titulo, const QString& formato) const;
    [[nodiscard]] virtual int DefinePosicaoNossoNumeroRetorno() const;
    [[nodiscard]] virtual int DefinePosicaoCarteiraRetorno() const;
    [[nodiscard]] virtual int DefinePosicaoAgenciaRetorno() const;
    [[nodiscard]] virtual int DefinePosicaoAgenciaDigitoRetorno() const;
    [[nodiscard]] virtual int DefinePosicaoContaRetorno() const;
    [[nodiscard]] virtual int DefinePosicaoContaDigitoRetorno() const;
    [[nodiscard]] virtual QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const;
    [[nodiscard]] virtual QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const;
    [[nodiscard]] virtual TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const;
    [[nodiscard]] virtual QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const;
    [[nodiscard]] virtual QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const;
    [[nodiscard]] virtual QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo,
                                                               const QString& codMotivo) const;
    [[nodiscard]] virtual QString CompOcorrenciaOutrosDadosToDescricao(TZUDaComplementoOcorrenciaOutrosDados comp) const;
    [[nodiscard]] virtual QString CompOcorrenciaOutrosDadosToCodigo(TZUDaComplementoOcorrenciaOutrosDados comp) const;
    [[nodiscard]] virtual TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const;
    [[nodiscard]] virtual int DefineTamanhoContaRetorno() const { return TamanhoConta; }
    [[nodiscard]] virtual int DefineTamanhoAgenciaRetorno() const { return TamanhoAgencia; }
    [[nodiscard]] virtual int DefineTamanhoNossoNumeroRetorno() const { return TamanhoMaximoNossoNum; }
    // Readers of a 240 return: segment U date, segment T numbers, file header registration.
    [[nodiscard]] virtual QString DefineDataOcorrencia(const QString& linha) const;
    [[nodiscard]] virtual QString DefineSeuNumeroRetorno(const QString& linha) const;
    [[nodiscard]] virtual QString DefinerCnpjCPFRetorno240(const QString& linha) const;
    [[nodiscard]] virtual QString DefineNumeroDocumentoRetorno(const QString& linha) const;
    virtual void DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const;
    virtual void DefineCanalLiquidacaoRetorno240(const QString& linha, TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual platform::Decimal CalcularPadraoJuros(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual platform::Decimal CalcularPadraoMulta(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineAceite(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineAceiteSimNao(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCodigoMulta(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString TipoDescontoToString(TZUDaTipoDesconto value) const;
    [[nodiscard]] virtual int CalcularTamMaximoNossoNumero(const QString& carteira,
                                                            const QString& nossoNumero,
                                                            const QString& convenio) const;
    [[nodiscard]] virtual QString MontarCodigoBarras(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString MontarCampoCarteira(const TZUDaTitulo& titulo) const;
    // What reads the beneficiary and the component.
    struct NossoNumeroEDigito {
        QString nossoNumero, digito;
    };
    [[nodiscard]] virtual NossoNumeroEDigito DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual QString DefineNossoNumeroRetorno(const QString& linha) const;
    [[nodiscard]] virtual QString DefineTipoInscricao() const;
    [[nodiscard]] virtual QString DefineResponEmissao() const;
    [[nodiscard]] virtual QString DefineConvenio(int largura) const;
    [[nodiscard]] virtual QString DefineAgenciaDigito() const;
    [[nodiscard]] virtual QString DefineContaDigito() const;
    [[nodiscard]] virtual QString DefineDigitoAgenciaConta() const;
    [[nodiscard]] virtual QString DefineCamposReservadosHeader240() const;
    [[nodiscard]] virtual QString DefineCodigoBeneficiarioRetorno() const { return {}; }
    // The bank a 400 return file must name at 77-79, and its name in the refusal; a bank whose
    // files carry another number than its boletos says so here.
    [[nodiscard]] virtual int DefineNumeroBancoRetorno400() const { return Numero; }
    [[nodiscard]] virtual QString DefineNomeBancoRetorno400() const { return Nome; }
    [[nodiscard]] virtual QString DefineTipoDocumento() const;
    virtual void EhObrigatorioAgencia() const;
    virtual void EhObrigatorioAgenciaDV() const;
    virtual void EhObrigatorioConta() const;
    virtual void EhObrigatorioContaDV() const;
    virtual void EhObrigatorioNomeBeneficiario() const;
    virtual void NaoPermiteFiltroWSNenhum() const;
    [[nodiscard]] virtual QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const;
    [[nodiscard]] virtual bool ValidarDadosRetorno(const QString& agencia, const QString& contaCedente,
                                                   const QString& cnpjcpf, bool validaCodCedente) const;
    // The first name of the day's sequence that is not on disk (or the one the component was
    // given); raises when every name of the day is taken.
    [[nodiscard]] virtual QString CalcularNomeArquivoRemessa() const;
    // The n-th name (from 0) of the day's bounded sequence, empty past its end. The component
    // creates the file under the first name that no one else holds.
    [[nodiscard]] virtual QString NomeArquivoRemessaDaSequencia(int n) const;
    // A remittance record's length without CR LF: 240 or 400 by the layout in use.
    [[nodiscard]] virtual int TamanhoRegistroRemessa() const;
    // The length the record at a line of the file (from 0) must have: a layout whose header,
    // details or NF-e records differ in length from its others says so by the line.
    [[nodiscard]] virtual int TamanhoDoRegistroRemessa(int linha, const QString& registro) const;
    // Whether every 400 record ends in its line number, which the component then checks.
    [[nodiscard]] virtual bool RegistrosRemessa400Numerados() const { return true; }

    // Clears the per-file counters; the component calls it before the header.
    virtual void IniciarRemessa();

    // Remittance records and return readers. The 400 header and trailer are the generic ones;
    // every bank writes its own transaction records. A writer never changes the title it writes:
    // writing the same titles twice gives the same file.
    virtual void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa);
    virtual void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa);
    virtual void GerarRegistroTrailler400(QStringList& remessa);
    // The optional message record (type 2); empty when the title has fewer than two message lines.
    [[nodiscard]] virtual QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const;
    virtual void LerRetorno400(const QStringList& retorno);
    virtual void LerRetorno400Transacao4(TZUDaTitulo& titulo, const QString& linha);
    // The 240 writers return their records joined by CR LF, without a line break at the end.
    [[nodiscard]] virtual QString GerarRegistroHeader240(int numeroRemessa);
    [[nodiscard]] virtual QString GerarRegistroTransacao240(const TZUDaTitulo& titulo);
    // Whether the bank has a CNAB 240 remittance of its own (the account may choose it).
    [[nodiscard]] virtual bool TemRemessa240() const { return false; }
    // Counts come from the lines written so far (file header, batch header, details), so they are
    // true whatever the bank's writers counted; the counters are cleared whatever happens.
    [[nodiscard]] virtual QString GerarRegistroTrailler240(const QStringList& remessa);
    virtual void LerRetorno240(const QStringList& retorno);

    // Never overridden: every bank's line comes from its barcode.
    [[nodiscard]] QString MontarLinhaDigitavel(const QString& codigoBarras,
                                               const TZUDaTitulo& titulo) const;

    // A barcode of any other form than 44 digits is refused: a shorter one still prints and
    // reads, and pays someone else's number.
    [[nodiscard]] static QString conferirCodigoBarras(const QString& codigo);
    // The title's value in the barcode: its cents in ten digits. A value above 99.999.999,99 (or
    // below zero) is refused naming the title, never cut to another amount.
    [[nodiscard]] static QString valorCodigoBarras(const TZUDaTitulo& titulo);

protected:
    // The next record number of the 240 batch, counting every segment written since the
    // header, so titles with different segment counts never share a number.
    [[nodiscard]] int proximoRegistroLote() { return ++m_registroLote; }

    [[nodiscard]] TZUDaLayoutRemessa layoutRemessa() const;
    // Raise for a layout with no selector or component.
    [[nodiscard]] TZUDaBoleto& boleto() const;
    [[nodiscard]] const TZUDaCedente& cedente() const;

private:
    TZUDaBanco* m_banco;
    int m_registroLote = 0;
};

// The factor restarts at 1000 every 9000 days (first on 22/02/2025), so a factor alone does not
// name a date: the caller says which cycle, 0 being the one that began on 03/07/2000.
[[nodiscard]] QDate DataDoFatorVencimento(int fator, int ciclo);

} // namespace kiv::finance::boleto
