#pragma once

// Caixa Econômica Federal (104), registered collection (SIGCB): modality from wallet and
// distribution, the modulo-11 remainder digits of the nosso número, the beneficiary code and the
// free field, printed fields, occurrence and reason texts, and the bank's CNAB 240 and 400 files.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaCaixaEconomica : public TZUDaBancoClass {
public:
    explicit TZUDaCaixaEconomica(TZUDaBanco* banco);

    // Titles of the 240 batch so far and their face values; cleared with every new file.
    platform::Decimal ValorTotalDocs;
    int QtRegLote = 0;

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString DefineAceiteSimNao(const TZUDaTitulo& titulo) const override;
    void EhObrigatorioAgenciaDV() const override {}
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void IniciarRemessa() override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] QString CalcularDVCedente(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static QString CodigoLiquidacao_Descricao(int codigo);

    // "11", "14", "21" or "24"; a wallet other than "RG" or "SR" raises.
    [[nodiscard]] QString ModalidadeCarteira(const TZUDaTitulo& titulo) const;
    // The modality and the 15 digits of the number.
    [[nodiscard]] QString NossoNumeroComModalidade(const TZUDaTitulo& titulo) const;
    [[nodiscard]] int CodigoModalidadeCarteira(const QString& carteira, const TZUDaTitulo& titulo) const;
    // 6 digits, or 7 in the 7-digit code mode; a longer code is refused.
    [[nodiscard]] QString CodigoBeneficiarioFormatado(const TZUDaCedente& cedente) const;
    [[nodiscard]] static QString CarteiraDaModalidade(int modalidade);
    [[nodiscard]] bool CodigoDeSeteDigitos() const;
    // Message lines 1 and 2 (80 characters) and 3 to 7 (200 characters).
    [[nodiscard]] static QString MensagemSegmentoR(const TZUDaTitulo& titulo);
    [[nodiscard]] static QString MensagemSegmentoS(const TZUDaTitulo& titulo);

    // The modulo-11 remainder with weights 9 down to 2 from the right; 10 gives "0".
    [[nodiscard]] QString DigitoResto11(const QString& digitos) const;
};

} // namespace kiv::finance::boleto
