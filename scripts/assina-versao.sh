#!/usr/bin/env bash
# Signs a release folder for KIV_Atualizador: lists every file with its SHA-256 (the settings files
# included; the updater leaves them alone), signs the list with the release key and puts the signer's
# certificate beside it. Usage: scripts/assina-versao.sh <folder> <version> <key.pem> <certificate.pem>
set -euo pipefail
pasta=$1 versao=$2 chave=$3 certificado=$4
cd "$pasta"
{
  echo "VERSAO $versao"
  find . -type f ! -name 'atualizacao.*' -printf '%P\n' | LC_ALL=C sort | while IFS= read -r f; do
    printf '%s  %s\n' "$(sha256sum "$f" | cut -d' ' -f1)" "$f"
  done
} > atualizacao.manifesto
openssl dgst -sha256 -sign "$chave" atualizacao.manifesto | base64 -w0 > atualizacao.assinatura
cp "$certificado" atualizacao.certificado
echo "Assinante (GERAL, ASSINANTE_ATUALIZACAO): $(openssl x509 -in "$certificado" -outform der | sha256sum | cut -d' ' -f1)"
