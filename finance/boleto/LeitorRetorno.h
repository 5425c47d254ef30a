#pragma once

// A return file read as a stream: a line at a time from the device, never the whole file, and each
// title into a small record read straight from its positions into numbers, decimals and dates, so
// that the memory it takes does not grow with the file.

#include "TZUDaBancoClass.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class QIODevice;

namespace kiv::finance::boleto {

class TZUDaBoleto;

// The last date a field gave, by its text.
struct UltimaData {
    char16_t texto[8] = {};
    bool valida = false;
    QDate data;
};

// The lines of a return file one at a time, read in blocks, each as long as its record: blanks and
// CR past the record are padding and go; a shorter line is padded with blanks, as the banks' files
// come after a download or an editor trims them; a line longer by data, or an empty line before
// others, throws EZUDaBoleto naming it ("Linha 7: 403 caracteres, o registro tem 400"). Lines are in
// the banks' code page; one that only reads within its record as UTF-8 is taken as UTF-8.
class LinhasRetorno {
public:
    // `utf8`: every line in UTF-8, as a file whose byte-order mark says so.
    LinhasRetorno(QIODevice& origem, int tamanho, bool utf8 = false);

    // The next line; false at the end of the file (an empty last line is the file's end).
    bool proxima();
    // The current line, exactly as long as the record.
    [[nodiscard]] const QString& texto() const { return m_texto; }
    [[nodiscard]] int numero() const { return m_numero; }
    // Hands the current line over in exchange for `outro` (whose room the next line reuses).
    void trocaTexto(QString& outro) { m_texto.swap(outro); }

private:
    bool leLinha();

    QIODevice& m_origem;
    int m_tamanho;
    bool m_utf8;
    QByteArray m_bloco;
    qsizetype m_pos = 0, m_fimBloco = 0;
    QByteArray m_partido;          // a line across two blocks
    const char* m_linha = nullptr;  // the bytes of the line read
    qsizetype m_tamanhoLinha = 0;
    QString m_texto;
    int m_numero = 0;
};

// One title of a CNAB 400 return, as its detail line gives it.
struct TituloRetorno400 {
    int linha = 0;
    QString carteira, seuNumero, nossoNumero, numeroDocumento, agenciaLiquidacao, motivos;
    int ocorrencia = 0;                     // the code as written; 0 when blank
    TZUDaTipoOcorrencia tipoOcorrencia {};  // the bank's reading of it
    int bancoLiquidacao = -1;
    QDate dataOcorrencia, vencimento, dataCredito;
    platform::Decimal valorDocumento, valorDespesaCobranca, valorOutrasDespesas, valorIOF, valorAbatimento, valorDesconto,
        valorRecebido, valorMoraJuros, valorOutrosCreditos;
};

// A CNAB 400 return of the general layout, with the bank's own positions for the wallet and the
// nosso número, read title by title. The header and the first detail are checked as the component's
// reader checks them (the bank's number, the beneficiary's code and account); the file must be of
// the component's bank. A field that is no number or no date throws EZUDaBoleto naming its line.
class LeitorRetorno400 {
public:
    LeitorRetorno400(TZUDaBoleto& boleto, QIODevice& origem);

    // The next title; false after the last one (the trailer is never a title).
    bool proximo(TituloRetorno400& titulo);

    [[nodiscard]] int numeroArquivo() const { return m_numeroArquivo; }
    [[nodiscard]] QDate dataArquivo() const { return m_dataArquivo; }
    [[nodiscard]] QDate dataCredito() const { return m_dataCredito; }

private:
    TZUDaBancoClass& m_banco;
    LinhasRetorno m_linhas;
    // The line read ahead, so the last one (the trailer) is known; its buffer and the reader's are swapped.
    QString m_seguinte;
    int m_numeroSeguinte = 0;
    bool m_temSeguinte = false;
    UltimaData m_datas[3];   // occurrence, due and credit dates
    int m_numeroArquivo = 0;
    QDate m_dataArquivo, m_dataCredito;
};

} // namespace kiv::finance::boleto
